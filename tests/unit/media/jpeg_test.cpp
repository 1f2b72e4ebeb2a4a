#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImageWriter>
#include <QtEndian>

#include "fixtures.h"
#include "format/jpeg.h"
#include "media/error.h"
#include "media/picture.h"

namespace {

int distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

TEST(Jpeg, DecodesToTheSourceSizeAndColours) {
  const QImage source = fixtures::quadrants(120, 80);
  const media::Picture picture(fixtures::jpegOf(source));
  EXPECT_EQ(picture.size(), QSize(120, 80));
  const QImage& image = picture.image();
  ASSERT_EQ(image.size(), source.size());
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  for (const QPoint p : {QPoint(30, 20), QPoint(90, 20), QPoint(30, 60), QPoint(90, 60)})
    EXPECT_LE(distance(image.pixel(p), source.pixel(p)), 12) << p.x() << "," << p.y();
  // RGB32 wants the top byte set; a blend or a scaled copy would show garbage otherwise.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 255);
}

TEST(Jpeg, GreyPicturesDecodeToo) {
  QImage grey(40, 30, QImage::Format_Grayscale8);
  grey.fill(QColor(90, 90, 90));
  const QImage image = media::Picture(fixtures::jpegOf(grey)).image();
  ASSERT_EQ(image.size(), QSize(40, 30));
  EXPECT_LE(distance(image.pixel(20, 15), qRgb(90, 90, 90)), 3);
}

TEST(Jpeg, CopiesShareOneDecode) {
  const media::Picture a(fixtures::jpegOf(fixtures::quadrants(16, 16)));
  const media::Picture b = a;
  EXPECT_EQ(&a.image(), &b.image());
  EXPECT_EQ(a.image().constBits(), b.image().constBits());
}

TEST(Jpeg, NullPictureHasNothing) {
  const media::Picture none;
  EXPECT_TRUE(none.isNull());
  EXPECT_FALSE(none.size().isValid());
  EXPECT_TRUE(none.image().isNull());
}

// Sets the frame size in the SOF0 header Qt writes.
QByteArray withFrameSize(QByteArray jpeg, quint16 w, quint16 h) {
  const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
  EXPECT_GT(sof, 0);
  qToBigEndian(h, jpeg.data() + sof + 5);
  qToBigEndian(w, jpeg.data() + sof + 7);
  return jpeg;
}

struct Damage {
  const char* label;
  QByteArray (*bytes)();
  bool headerFails;  // else the header reads and the pixels fail
  const char* message;
};

QByteArray sample() { return fixtures::jpegOf(fixtures::quadrants(160, 120)); }

const Damage kDamages[] = {
    {"empty", [] { return QByteArray(); }, true, "Не удалось прочитать картинку R001: данные обрываются"},
    {"not_jpeg", [] { return QByteArray("\x89PNG\r\n\x1a\n....."); }, true,
     "Не удалось прочитать картинку R001: это не JPEG"},
    {"cut_in_header", [] { return sample().left(120); }, true,
     "Не удалось прочитать картинку R001: данные обрываются"},
    {"bomb", [] { return withFrameSize(sample(), 60000, 60000); }, true,
     "Не удалось прочитать картинку R001: картинка слишком велика"},
    {"zero_width", [] { return withFrameSize(sample(), 0, 120); }, true, nullptr},
    {"cut_at_60_percent", [] { return sample().left(sample().size() * 6 / 10); }, false,
     "Не удалось прочитать картинку R001: данные обрываются"},
    {"zeros_inside",
     [] {
       QByteArray b = sample();
       b.replace(b.size() / 2, 200, QByteArray(200, '\0'));
       return b;
     },
     false, nullptr},
    {"marker_inside",
     [] {
       QByteArray b = sample();
       b.replace(b.size() / 2, 2, QByteArray("\xff\xd9", 2));  // an early end of image
       return b;
     },
     false, nullptr},
};

class DamagedJpeg : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedJpeg, FailsAtTheRightTimeEveryTime) {
  const Damage& d = GetParam();
  const QByteArray bytes = d.bytes();
  std::string text;
  try {
    const media::Picture picture(bytes, "R001");
    EXPECT_FALSE(d.headerFails) << "header accepted";
    try {
      picture.image();
      ADD_FAILURE() << "damaged pixels decoded";
    } catch (const media::Error& e) {
      text = e.what();
    }
    // Nothing half-decoded is kept: the next draw fails the same way.
    EXPECT_THROW(picture.image(), media::Error);
  } catch (const media::Error& e) {
    EXPECT_TRUE(d.headerFails) << e.what();
    text = e.what();
  }
  // Decoded whole, without the tile's reduction, it is refused as well.
  EXPECT_THROW(format::decodeJpeg(bytes, QSize(), format::kPackJpeg), format::JpegError);
  if (d.message) {
    EXPECT_EQ(text, d.message);
  } else {
    EXPECT_EQ(text.rfind("Не удалось прочитать картинку R001: ", 0), 0u) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedJpeg, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.label); });

struct Scaling {
  int w, h;        // as stored
  int outW, outH;  // as decoded: the most libjpeg may shrink it and keep a tile's size
};

void PrintTo(const Scaling& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class ScaledDecode : public ::testing::TestWithParam<Scaling> {};

// A big picture costs what a tile needs, not what it holds.
TEST_P(ScaledDecode, ShrinksWhileDecodingAndKeepsTheColours) {
  const Scaling& c = GetParam();
  const media::Picture picture(fixtures::jpegOf(fixtures::quadrants(c.w, c.h), 90));
  EXPECT_EQ(picture.size(), QSize(c.outW, c.outH));
  const QImage& image = picture.image();
  ASSERT_EQ(image.size(), QSize(c.outW, c.outH));
  const QImage source = fixtures::quadrants(4, 4);
  for (const QPoint q : {QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(3, 3)}) {
    const QPoint p(q.x() ? image.width() * 3 / 4 : image.width() / 4, q.y() ? image.height() * 3 / 4 : image.height() / 4);
    EXPECT_LE(distance(image.pixel(p), source.pixel(q)), 16) << p.x() << "," << p.y();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledDecode,
                         ::testing::Values(Scaling{120, 80, 120, 80},       // smaller than a tile
                                           Scaling{144, 240, 144, 240},     // half would be too small
                                           Scaling{145, 241, 73, 121},      // half, rounded up, is a tile
                                           Scaling{576, 968, 144, 242},     // an eighth is too narrow
                                           Scaling{577, 961, 73, 121},      // an eighth, rounded up, is a tile
                                           Scaling{100, 8000, 100, 8000},   // too narrow to shrink at all
                                           Scaling{8192, 4096, 1024, 512}), // the most any picture costs
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

// A progressive picture is held whole while it decodes, whatever the
// scale: a huge one is refused instead of taking hundreds of megabytes.
TEST(Jpeg, HugeProgressivePictureIsRefused) {
  QImage image(8192, 4096, QImage::Format_RGB32);
  image.fill(QColor(30, 140, 60));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  ASSERT_TRUE(writer.write(image));
  const media::Picture picture(bytes, "R001");
  try {
    picture.image();
    FAIL() << "decoded";
  } catch (const media::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Не удалось прочитать картинку R001: картинка слишком велика");
  }
}

}  // namespace
