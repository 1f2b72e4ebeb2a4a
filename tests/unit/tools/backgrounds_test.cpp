// The window backgrounds as the game uses them: the key colour at
// (5, h - 5) is cut out of the window, so it must be there and nowhere the
// tiles and labels are, and the labels must read over what stays.
#include <QImage>
#include <gtest/gtest.h>

#include "unit/tools/support/colour.h"
#include "unit/tools/support/pack_reader.h"

namespace tools_test {
namespace {

QImage background(const char* packName, const char* entry) {
  const PackEntries p = readPack(gameDir() + "/" + packName);
  const auto it = p.find(entry);
  return it == p.end() ? QImage() : decode(it->second, "BMP").convertToFormat(QImage::Format_RGB32);
}

const QColor kTeal(0, 128, 128), kCream(255, 251, 240), kNavy(0, 0, 128), kYellow(255, 255, 0),
    kRed(255, 0, 0);

// Where the game draws on each background, the colour of that text and the
// least contrast we accept (3 is the usual floor for bold or large text).
struct Place {
  const char* entry;
  const char* what;
  QRect rect;
  QColor text;
  double minContrast;
};

const Place kPlaces[] = {
    {"BITMAP/backfon1", "tiles", QRect(16, 16, 785, 530), QColor(), 0},
    {"BITMAP/backfon1", "clock line", QRect(8, 560, 115, 20), kTeal, 3.0},
    {"BITMAP/backfon1", "instruction line", QRect(128, 560, 580, 20), kCream, 4.5},
    {"BITMAP/backfon1", "version label", QRect(721, 573, 80, 14), Qt::white, 4.5},
    {"BITMAP/backfon2", "title", QRect(144, 16, 105, 23), kNavy, 4.5},
    {"BITMAP/backfon2", "first line", QRect(24, 56, 353, 18), Qt::white, 4.5},
    {"BITMAP/backfon2", "second line", QRect(24, 80, 353, 18), Qt::white, 4.5},
    {"BITMAP/backfon2", "message box", QRect(24, 104, 353, 49), kTeal, 3.0},
    {"BITMAP/backfon2", "exit link", QRect(112, 181, 60, 17), kYellow, 4.5},
    {"BITMAP/backfon2", "exit link, hovered", QRect(112, 181, 60, 17), kRed, 3.0},
    {"BITMAP/backfon2", "again link", QRect(195, 181, 110, 17), kYellow, 4.5},
    {"BITMAP/backfon2", "again link, hovered", QRect(195, 181, 110, 17), kRed, 3.0},
};

class Background : public ::testing::TestWithParam<const char*> {};

TEST_P(Background, KeyColourCutsOnlyTheCornersNeverTilesOrLabels) {
  for (const char* entry : {"BITMAP/backfon1", "BITMAP/backfon2"}) {
    SCOPED_TRACE(entry);
    const QImage img = background(GetParam(), entry);
    ASSERT_FALSE(img.isNull());
    const QRgb key = keyOf(img);
    const int w = img.width(), h = img.height();
    for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
      EXPECT_EQ(img.pixel(corner) & RGB_MASK, key) << "corner " << corner.x() << "," << corner.y();
    for (const Place& place : kPlaces) {
      if (qstrcmp(place.entry, entry)) continue;
      EXPECT_EQ(countColour(img, place.rect, key), 0) << place.what;
    }
    // Nothing across the middle is cut either.
    EXPECT_EQ(countColour(img, QRect(0, h / 2, w, 1), key), 0);
    EXPECT_EQ(countColour(img, QRect(w / 2, 0, 1, h), key), 0);
  }
}

TEST_P(Background, LabelsReadOverTheirPlaces) {
  for (const Place& place : kPlaces) {
    if (!place.text.isValid()) continue;
    SCOPED_TRACE(place.what);
    const QImage img = background(GetParam(), place.entry);
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(worstContrast(img, place.rect, place.text), place.minContrast);
  }
}

TEST_P(Background, ResultWindowHasNoPureBlackToBeCutOut) {
  const QImage img = background(GetParam(), "BITMAP/backfon2");
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(countColour(img, img.rect(), qRgb(0, 0, 0)), 0);
}

TEST_P(Background, OutlineEdgeIsAHardDarkLineWithoutAKeyColouredFringe) {
  // Smoothing the outline against the key colour would leave a ring of
  // magenta-tinted pixels that the cut keeps.
  for (const char* entry : {"BITMAP/backfon1", "BITMAP/backfon2"}) {
    SCOPED_TRACE(entry);
    const QImage img = background(GetParam(), entry);
    ASSERT_FALSE(img.isNull());
    const QRgb key = keyOf(img);
    int edge = 0, bright = 0;
    QString first;
    for (int y = 1; y < img.height() - 1; ++y)
      for (int x = 1; x < img.width() - 1; ++x) {
        const QRgb c = img.pixel(x, y) & RGB_MASK;
        if (c == key) continue;
        const bool touchesKey = (img.pixel(x - 1, y) & RGB_MASK) == key || (img.pixel(x + 1, y) & RGB_MASK) == key ||
                                (img.pixel(x, y - 1) & RGB_MASK) == key || (img.pixel(x, y + 1) & RGB_MASK) == key;
        if (!touchesKey) continue;
        ++edge;
        if (luminance(c) >= 0.05 && !bright++)
          first = QString("%1,%2 is %3").arg(x).arg(y).arg(QColor(c).name());
      }
    EXPECT_GT(edge, 0) << "the corners are not cut at all";
    EXPECT_EQ(bright, 0) << "edge pixels that are not dark, first " << first.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Background, ::testing::Values("blq.dll", "blx.dll"));

}  // namespace
}  // namespace tools_test
