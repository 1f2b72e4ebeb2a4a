// Every caption's face: the designed one where the system has it, else the
// same narrow stand-in Qt found when it was asked for the missing face first.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "ui/fonts.h"

namespace {

struct Style {
  int pixels;
  bool bold, italic;
};

const Style kStyles[] = {{16, false, true}, {11, true, false}, {16, true, false},
                         {19, true, true}, {13, true, false}, {24, true, true}};

// The missing face asked for first, as every caption once did.
QFont askedFirst(const char* family, const Style& s) {
  QFont font;
  font.setFamilies({QString::fromLatin1(family), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("DejaVu Sans")});
  font.setPixelSize(s.pixels);
  font.setBold(s.bold);
  font.setItalic(s.italic);
  return font;
}

TEST(DesignedFont, MissingFaceFindsTheStandInItFoundBefore) {
  int missing = 0;
  for (const char* family : {"MS Sans Serif", "Tahoma"}) {
    if (QFontDatabase::families().contains(QString::fromLatin1(family), Qt::CaseInsensitive)) continue;
    ++missing;
    for (const Style& s : kStyles) {
      SCOPED_TRACE(std::string(family) + " " + std::to_string(s.pixels) + (s.bold ? " bold" : "") +
                   (s.italic ? " italic" : ""));
      const QFontInfo now(ui::designedFont(family, s.pixels, s.bold, s.italic));
      const QFontInfo before(askedFirst(family, s));
      EXPECT_EQ(now.family(), before.family());
      EXPECT_EQ(now.styleName(), before.styleName());
      EXPECT_EQ(now.pixelSize(), s.pixels);
      EXPECT_EQ(now.bold(), before.bold());
      EXPECT_EQ(now.italic(), before.italic());
    }
  }
  if (missing == 0) GTEST_SKIP() << "both designed faces are installed here";
}

TEST(DesignedFont, InstalledFaceIsTaken) {
  // A face every test machine has stands for a designed one that is there.
  const QFontInfo info(ui::designedFont("DejaVu Serif", 13, true));
  EXPECT_EQ(info.family(), QStringLiteral("DejaVu Serif"));
  EXPECT_TRUE(info.bold());
}

}  // namespace
