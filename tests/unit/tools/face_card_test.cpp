// A player's picture laid on the face card: shown whole when its shape is
// far from the card's window, filling the window when it is close, the
// right way round, the cream card around it; the same at twice the size.
#include <QPainter>
#include <gtest/gtest.h>

#include "tools/art/card.h"
#include "tools/pack/card.h"

namespace {

const QSize kFace(71, 121);
const QColor kQuarter[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};  // TL, TR, BL, BR

// Four quarters of their own colours: where each lands tells position,
// scale and which way round.
QImage quarters(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  const int w = size.width() / 2, h = size.height() / 2;
  p.fillRect(0, 0, w, h, kQuarter[0]);
  p.fillRect(w, 0, size.width() - w, h, kQuarter[1]);
  p.fillRect(0, h, w, size.height() - h, kQuarter[2]);
  p.fillRect(w, h, size.width() - w, size.height() - h, kQuarter[3]);
  return img;
}

QImage bareCard(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size.width() / 71.0, size.height() / 121.0);
  art::paintCard(p, art::creamCard(), kFace);
  return img;
}

int apart(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// The face as it should be: the bare card, and the picture's quarters over
// `shown` (the picture's place, worked out by hand), 2 px in from each
// edge left out, where smoothing blends neighbours.
struct Mismatch {
  int pixels = 0;
  QPoint first{-1, -1};
};
Mismatch compare(const QImage& face, QRect shown) {
  const QImage card = bareCard(face.size());
  Mismatch m;
  const QRect inside = shown.adjusted(2, 2, -2, -2);
  const QRect blended = shown.adjusted(-2, -2, 2, 2);
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x) {
      QRgb want;
      if (inside.contains(x, y)) {
        const bool right = x >= shown.center().x() + 1, low = y >= shown.center().y() + 1;
        if (std::abs(x - shown.center().x()) < 3 || std::abs(y - shown.center().y()) < 3) continue;
        want = kQuarter[(low ? 2 : 0) + (right ? 1 : 0)].rgb();
      } else if (!blended.contains(x, y)) {
        want = card.pixel(x, y);
      } else {
        continue;
      }
      if (apart(face.pixel(x, y), want) > 24 && m.pixels++ == 0) m.first = {x, y};
    }
  return m;
}

struct Layout {
  const char* name;
  QSize picture;
  QRect shown;  // on a face of 71 × 121: the card's window is (4, 4) 63 × 113
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class OnTheCard : public ::testing::TestWithParam<Layout> {};

TEST_P(OnTheCard, ShowsThePictureWhereItBelongs) {
  const Layout& l = GetParam();
  const QImage face = pack::layFace(quarters(l.picture), kFace, pack::FaceFit::Card);
  ASSERT_EQ(face.size(), kFace);
  const Mismatch m = compare(face, l.shown);
  EXPECT_EQ(m.pixels, 0) << "first at (" << m.first.x() << ", " << m.first.y() << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OnTheCard,
    ::testing::Values(
        // Far from the window's shape: all of it, as large as fits, centred.
        Layout{"wide 3:1", {300, 100}, {4, 50, 63, 21}},
        Layout{"photo 4:3", {640, 480}, {4, 37, 63, 47}},
        Layout{"square", {200, 200}, {4, 29, 63, 63}},
        Layout{"tall 1:4", {100, 400}, {21, 4, 28, 113}},
        // Close to it: the window filled, a little cut from the long sides.
        Layout{"phone 9:16", {720, 1280}, {4, 4, 63, 113}},
        Layout{"near the window", {180, 300}, {4, 4, 63, 113}}),
    [](const ::testing::TestParamInfo<Layout>& p) {
      std::string s = p.param.name;
      for (char& c : s) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return s;
    });

// Red left, blue right, on a wide picture: as drawn, not mirrored (the pack
// stores faces mirrored later, for the board that mirrors them again).
TEST(FaceCard, KeepsLeftAndRightAndCardCorners) {
  QImage sides(400, 200, QImage::Format_RGB32);
  sides.fill(Qt::blue);
  QPainter(&sides).fillRect(0, 0, 200, 200, Qt::red);
  const QImage face = pack::layFace(sides, kFace, pack::FaceFit::Card);
  EXPECT_LT(apart(face.pixel(12, 60), QColor(Qt::red).rgb()), 24);
  EXPECT_LT(apart(face.pixel(58, 60), QColor(Qt::blue).rgb()), 24);
  // The corner is the card's rim, rounded, as on the built-in faces.
  EXPECT_EQ(face.pixel(0, 0), bareCard(kFace).pixel(0, 0));
  EXPECT_EQ(face.pixel(70, 120), bareCard(kFace).pixel(70, 120));
}

TEST(FaceCard, CropFillsTheFaceEdgeToEdge) {
  const QImage face = pack::layFace(quarters({400, 400}), kFace, pack::FaceFit::Crop);
  ASSERT_EQ(face.size(), kFace);
  // The middle 71 of the square's 121: each corner is its quarter's colour.
  EXPECT_LT(apart(face.pixel(0, 0), QColor(Qt::red).rgb()), 24);
  EXPECT_LT(apart(face.pixel(70, 0), QColor(Qt::green).rgb()), 24);
  EXPECT_LT(apart(face.pixel(0, 120), QColor(Qt::blue).rgb()), 24);
  EXPECT_LT(apart(face.pixel(70, 120), QColor(Qt::yellow).rgb()), 24);
}

// At twice the size for a high-density screen: the same face, twice as fine.
TEST(FaceCard, TwiceTheSizeIsTheSameLayout) {
  for (const QSize picture : {QSize(640, 480), QSize(720, 1280)}) {
    SCOPED_TRACE(picture.width());
    const QImage one = pack::layFace(quarters(picture), kFace, pack::FaceFit::Card);
    const QImage two = pack::layFace(quarters(picture), kFace * 2, pack::FaceFit::Card);
    ASSERT_EQ(two.size(), kFace * 2);
    const QImage down = two.scaled(kFace, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int off = 0;
    for (int y = 0; y < kFace.height(); ++y)
      for (int x = 0; x < kFace.width(); ++x) off += apart(one.pixel(x, y), down.pixel(x, y)) > 60;
    EXPECT_LT(off, kFace.width() * kFace.height() / 50);
  }
}

}  // namespace
