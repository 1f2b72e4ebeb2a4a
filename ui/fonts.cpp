#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

QFont designedFont(const char* family, int pixelHeight, bool bold, bool italic) {
  const QString designed = QString::fromLatin1(family);
  QStringList families{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
  // Asked for a face it lacks, Qt has fontconfig sort every font on the
  // system for each style before it takes the stand-in after it; leaving
  // the missing face out finds the same stand-in without that.
  static const QStringList known = QFontDatabase::families();
  if (known.contains(designed, Qt::CaseInsensitive)) families.prepend(designed);
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace ui
