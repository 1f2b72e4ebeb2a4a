// The packs the build puts in the game folder: blq.dll (level one) and
// blx.dll (level two).
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_reader.h"

namespace tools_test {
namespace {

// Each pack is read once per test process, on first use, and shared by the tests. Handing out a
// reference is sound because adding to a std::map does not move the entries already in it.
const PackEntries& pack(const QString& name) {
  static std::map<QString, PackEntries> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, readPack(gameDir() + "/" + name)).first;
  return it->second;
}

// A missing entry gives a null image, which callers catch by a size or null check, or by a failed
// comparison. One common format lets pixels from JPEG and BMP be compared directly.
QImage entryImage(const QString& packName, const QString& entry, const char* format) {
  const PackEntries& p = pack(packName);
  const auto it = p.find(entry);
  return it == p.end() ? QImage() : decode(it->second, format).convertToFormat(QImage::Format_RGB32);
}

// Share of pixels where two same-sized pictures differ clearly in some channel.
double differingShare(const QImage& a, const QImage& b) {
  // Loops over the size of `a`, so `b` must be at least as large.
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // One channel more than 48 apart is enough; a difference of exactly 48 does not count, which
      // leaves room for JPEG noise.
      if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
          std::abs(qBlue(p) - qBlue(q)) > 48)
        ++differ;
    }
  // An empty `a` gives 0 / 0, a NaN, and that fails every EXPECT_GT and EXPECT_LT made on it.
  return double(differ) / (a.width() * a.height());
}

class GamePack : public ::testing::TestWithParam<const char*> {
 protected:
  QString name() const { return GetParam(); }
};

// Both lists are sorted and compared whole, so an extra entry fails as surely as a missing one.
TEST_P(GamePack, HoldsEveryEntryUnderItsExactName) {
  QStringList names;
  for (const auto& [entry, data] : pack(name())) names << entry;
  names.sort();
  QStringList expected = packEntryNames() + denseEntryNames();
  expected.sort();
  EXPECT_EQ(names, expected);
  // The game asks for face ten as "R00" + "10"; "R010" would never be found.
  EXPECT_FALSE(pack(name()).count("RCDATA/R010"));
}

TEST_P(GamePack, TilePicturesAreJpegsAtTheSizeTheBoardDrawsThem) {
  struct Case {
    QString entry;
    QSize size;
  };
  std::vector<Case> cases;
  for (int n = 1; n <= 18; ++n) {
    // arg() does not pad: 1 gives R001 and 10 gives R0010.
    cases.push_back({QString("RCDATA/R00%1").arg(n), QSize(71, 121)});
    cases.push_back({QString("RCDATA/R00%1@2x").arg(n), QSize(142, 242)});
  }
  cases.push_back({"RCDATA/rub", QSize(73, 121)});
  cases.push_back({"RCDATA/rub@2x", QSize(146, 242)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    const QByteArray bytes = pack(name()).count(c.entry) ? pack(name()).at(c.entry) : QByteArray();
    // A missing entry arrives here as no bytes; the assert then ends the test, with the trace
    // naming the entry.
    ASSERT_GE(bytes.size(), 3);
    EXPECT_EQ(bytes.left(3), QByteArray("\xFF\xD8\xFF"));  // SOI, then a marker
    EXPECT_EQ(decode(bytes, "JPG").size(), c.size);
  }
}

TEST_P(GamePack, BackgroundsAre24BitBitmapsAtWindowSize) {
  const struct {
    const char* entry;
    QSize size;
  } cases[] = {{"BITMAP/backfon1", {809, 597}}, {"BITMAP/backfon2", {396, 216}},
               {"BITMAP/backfon1@2x", {1618, 1194}}, {"BITMAP/backfon2@2x", {792, 432}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const QByteArray bytes = pack(name()).count(c.entry) ? pack(name()).at(c.entry) : QByteArray();
    // Thirty bytes reach to the end of the two-byte bit count at offset 28.
    ASSERT_GE(bytes.size(), 30);
    EXPECT_TRUE(bytes.startsWith("BM"));
    // The count is little-endian, so its low byte holds the 24.
    EXPECT_EQ(int(uchar(bytes[28])), 24) << "bits per pixel";
    EXPECT_EQ(decode(bytes, "BMP").size(), c.size);
  }
}

TEST_P(GamePack, EighteenFacesArePairwiseDifferentAndNoneLooksLikeTheBack) {
  std::vector<QImage> faces;
  for (int n = 1; n <= 18; ++n) faces.push_back(entryImage(name(), QString("RCDATA/R00%1").arg(n), "JPG"));
  // The back is 73 wide and a face 71; it is cut to the face's size so that the two can be
  // compared pixel by pixel.
  const QImage back = entryImage(name(), "RCDATA/rub", "JPG").copy(0, 0, 71, 121);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    ASSERT_EQ(faces[i].size(), QSize(71, 121)) << "face " << i + 1;
    EXPECT_GT(differingShare(faces[i], back), 0.3) << "face " << i + 1 << " vs back";
    // Starting at i + 1 takes each pair once, 153 in all. A face has 71 × 121 = 8591 pixels, so
    // the 0.005 below asks for at least 43 that differ.
    for (std::size_t j = i + 1; j < faces.size(); ++j)
      // Level two is close on purpose: its first two smileys differ only in
      // the eyes, about one pixel in a hundred. Equal faces give nothing.
      EXPECT_GT(differingShare(faces[i], faces[j]), 0.005) << "faces " << i + 1 << " and " << j + 1;
  }
}

TEST_P(GamePack, BackLooksTheSameMirroredAsTheBoardFlipsIt) {
  const QImage back = entryImage(name(), "RCDATA/rub", "JPG");
  ASSERT_FALSE(back.isNull());
  // Of 73 × 121 = 8833 pixels at most 88 may differ. A pixel unlike its mirror twin counts twice,
  // once on each side, so that is 44 uneven pairs.
  EXPECT_LT(differingShare(back, back.mirrored(true, false)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Levels, GamePack, ::testing::Values("blq.dll", "blx.dll"));

// Mean colour of an area, to compare the mood of two pictures.
QColor meanColour(const QImage& img, QRect area) {
  // The area must lie within the image. QRect's bottom() and right() are the last row and column
  // inside it, hence the <= in both loops.
  double r = 0, g = 0, b = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = img.pixel(x, y);
      r += qRed(c);
      g += qGreen(c);
      b += qBlue(c);
    }
  const double n = double(area.width()) * area.height();
  return QColor(int(r / n), int(g / n), int(b / n));
}

TEST(GamePacks, LevelsLookDifferentAtAGlance) {
  const struct {
    const char* entry;
    const char* format;
    QRect area;
  } cases[] = {
      {"BITMAP/backfon1", "BMP", QRect(16, 16, 785, 530)},
      {"BITMAP/backfon2", "BMP", QRect(10, 50, 376, 45)},  // behind the white lines
      {"RCDATA/rub", "JPG", QRect(0, 0, 73, 121)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const QColor one = meanColour(entryImage("blq.dll", c.entry, c.format), c.area);
    const QColor two = meanColour(entryImage("blx.dll", c.entry, c.format), c.area);
    // Straight-line distance in RGB: 25 apart in every channel gives about 43 and passes, 23 gives
    // about 40 and just fails.
    const double distance = std::hypot(one.red() - two.red(), one.green() - two.green(), one.blue() - two.blue());
    EXPECT_GT(distance, 40) << "level one " << one.name().toStdString() << ", level two "
                            << two.name().toStdString();
  }
  // And no face is shared between the levels.
  for (int i = 1; i <= 18; ++i)
    for (int j = 1; j <= 18; ++j) {
      // All 324 pairs are compared, not only equal numbers, so a face reused under another number
      // is found too. The bar of 0.02, at least 172 pixels, is four times the one within a level.
      const QImage a = entryImage("blq.dll", QString("RCDATA/R00%1").arg(i), "JPG");
      const QImage b = entryImage("blx.dll", QString("RCDATA/R00%1").arg(j), "JPG");
      EXPECT_GT(differingShare(a, b), 0.02) << "level one face " << i << ", level two face " << j;
    }
}

}  // namespace
}  // namespace tools_test
