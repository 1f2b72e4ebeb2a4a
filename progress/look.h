#pragma once
// The game's own look for the progress window: the felt and gold of the
// board, the result window's white, teal and yellow, and its faces.
#include <QColor>
#include <QFont>

namespace progress::look {

inline const QColor kFeltTop(22, 82, 72), kFeltBottom(8, 36, 34);
inline const QColor kGold(240, 208, 128), kGoldDark(136, 96, 40);
inline const QColor kPlot(14, 20, 30), kGrid(32, 44, 58);
inline const QColor kText(255, 255, 255), kQuiet(200, 196, 176);
inline const QColor kLevelOne(255, 255, 0), kLevelTwo(255, 150, 120);

inline QColor levelColour(int level) { return level == 1 ? kLevelOne : kLevelTwo; }

// The designed face, with the Cyrillic sans that stands in when it is missing.
inline QFont font(int pixelHeight, bool bold = false, bool italic = false) {
  QFont f;
  f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                 QStringLiteral("DejaVu Sans")});
  f.setPixelSize(pixelHeight);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

}  // namespace progress::look
