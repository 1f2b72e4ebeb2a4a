#include <gtest/gtest.h>

#include <QPainter>

#include "media/error.h"
#include "media/shape.h"

namespace {

constexpr QRgb kKey = 0xffff00ff;  // magenta

// A window picture: key background, an opaque rounded body with a round
// hole, and stray key pixels inside the body.
QImage outline() {
  QImage image(121, 93, QImage::Format_RGB32);
  image.fill(kKey);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 120, 40));
  p.drawRoundedRect(10, 6, 100, 80, 18, 18);
  p.setBrush(QColor(kKey));
  p.drawEllipse(70, 30, 25, 19);
  p.end();
  for (const QPoint px : {QPoint(30, 40), QPoint(31, 40), QPoint(50, 60), QPoint(109, 45)})
    image.setPixel(px, kKey);
  image.setPixel(40, 20, 0xffff00fe);  // one step off the key stays
  return image;
}

void expectExactly(const QRegion& region, const QImage& picture) {
  const QRgb key = picture.pixel(5, picture.height() - 5) & 0xffffff;
  for (int y = -1; y <= picture.height(); ++y)
    for (int x = -1; x <= picture.width(); ++x) {
      const bool inside = picture.rect().contains(x, y);
      const bool kept = inside && (picture.pixel(x, y) & 0xffffff) != key;
      ASSERT_EQ(region.contains(QPoint(x, y)), kept) << x << "," << y;
    }
}

struct FormatCase {
  const char* label;
  QImage::Format format;
};

class Shape : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Shape, CutsExactlyTheKeyPixels) {
  const QImage picture = outline().convertToFormat(GetParam().format);
  expectExactly(media::keyColourOutline(picture), picture);
}

INSTANTIATE_TEST_SUITE_P(Formats, Shape,
                         ::testing::Values(FormatCase{"rgb32", QImage::Format_RGB32},
                                           FormatCase{"argb32", QImage::Format_ARGB32},
                                           FormatCase{"premultiplied", QImage::Format_ARGB32_Premultiplied},
                                           FormatCase{"rgb888", QImage::Format_RGB888}),
                         [](const ::testing::TestParamInfo<FormatCase>& p) { return std::string(p.param.label); });

TEST(Shape, AlphaIsNotPartOfTheKey) {
  QImage picture = outline().convertToFormat(QImage::Format_ARGB32);
  picture.setPixel(60, 50, qRgba(255, 0, 255, 10));  // key colour, almost clear
  picture.setPixel(61, 50, qRgba(20, 120, 40, 0));   // body colour, clear
  const QRegion region = media::keyColourOutline(picture);
  EXPECT_FALSE(region.contains(QPoint(60, 50)));
  EXPECT_TRUE(region.contains(QPoint(61, 50)));
}

TEST(Shape, KeyIsWhateverSitsAtTheProbe) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(5, 25, qRgb(1, 2, 3));
  picture.setPixel(39, 0, qRgb(1, 2, 3));
  expectExactly(media::keyColourOutline(picture), picture);
}

// A window cut away whole could be neither seen nor closed by a click.
TEST(Shape, PictureOfOnlyTheCutColourKeepsTheWholeWindow) {
  QImage picture(50, 40, QImage::Format_RGB32);
  picture.fill(Qt::black);
  EXPECT_EQ(media::keyColourOutline(picture), QRegion(0, 0, 50, 40));
  EXPECT_EQ(media::regionWithout(picture, qRgb(0, 0, 0)), QRegion(0, 0, 50, 40));
  // One pixel of anything else and the cut is exact again.
  picture.setPixel(20, 10, qRgb(0, 0, 1));
  EXPECT_EQ(media::keyColourOutline(picture), QRegion(20, 10, 1, 1));
}

struct SizeCase {
  int w, h;
};

class TinyShape : public ::testing::TestWithParam<SizeCase> {};

// Without a probe pixel there is no key colour to cut.
TEST_P(TinyShape, KeepsTheWholeRectangleOrNothing) {
  QImage picture(GetParam().w, GetParam().h, QImage::Format_RGB32);
  picture.fill(kKey);
  EXPECT_EQ(media::keyColourOutline(picture), QRegion(0, 0, GetParam().w, GetParam().h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyShape,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{0, 10}, SizeCase{10, 0}, SizeCase{5, 10},
                                           SizeCase{10, 4}, SizeCase{1, 1}));

// Black and white squares of `side` pixels: each row a new band of w / 2 / side
// rectangles, the most an outline can have.
QImage checkerboard(int w, int h, int side = 1) {
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = (x / side + y / side) % 2 ? 0xffffffff : 0xff000000;
  }
  return picture;
}

// expectExactly for outlines of many rectangles: each rectangle holds only
// kept pixels, and together (a region's rectangles never overlap) as many
// as the picture has.
void expectExactlyByRects(const QRegion& region, const QImage& picture, QRgb key) {
  long long area = 0;
  for (const QRect& r : region) {
    ASSERT_TRUE(picture.rect().contains(r));
    area += static_cast<long long>(r.width()) * r.height();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ASSERT_NE(picture.pixel(x, y) & 0xffffff, key & 0xffffff);
  }
  long long kept = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) kept += (picture.pixel(x, y) & 0xffffff) != (key & 0xffffff);
  EXPECT_EQ(area, kept);
}

struct ComplexCase {
  const char* label;
  QImage picture;
  bool refused;
};

void PrintTo(const ComplexCase& c, std::ostream* os) { *os << c.label; }

class ComplexOutline : public ::testing::TestWithParam<ComplexCase> {};

// An outline too complex for a window is refused by name, never handed on.
TEST_P(ComplexOutline, IsRefusedPastTheBound) {
  const ComplexCase& c = GetParam();
  for (const bool black : {false, true}) {
    SCOPED_TRACE(black ? "without black" : "without the key");
    try {
      const QRegion region = black ? media::regionWithout(c.picture, qRgb(0, 0, 0), "backfon2")
                                   : media::keyColourOutline(c.picture, "backfon2");
      EXPECT_FALSE(c.refused) << region.rectCount() << " rectangles";
      EXPECT_LE(region.rectCount(), media::kMaxOutlineRects);
      const QRgb key = black ? qRgb(0, 0, 0) : c.picture.pixel(5, c.picture.height() - 5);
      expectExactlyByRects(region, c.picture, key);
    } catch (const media::Error& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_EQ(std::string(e.what()), "Рисунок backfon2 слишком сложен для очертания окна");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ComplexOutline,
    ::testing::Values(ComplexCase{"board_sized_checkerboard", checkerboard(809, 597), true},
                      // 32 rectangles a row: 512 rows are exactly the bound.
                      ComplexCase{"at_the_bound", checkerboard(64, 512), false},
                      ComplexCase{"one_row_past_the_bound", checkerboard(64, 513), true},
                      ComplexCase{"coarse_checkerboard", checkerboard(809, 597, 40), false},
                      ComplexCase{"rounded_outline", outline(), false}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(Shape, NullPictureGivesEmptyRegion) { EXPECT_TRUE(media::keyColourOutline(QImage()).isEmpty()); }

}  // namespace
