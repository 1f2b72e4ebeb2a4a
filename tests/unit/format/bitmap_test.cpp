// A background is cut to its window before anything else is made of it:
// a picture that claims far more than its window costs no more than it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <QtEndian>

#include "format/bitmap.h"
#include "format/entries.h"
#include "encode.h"

namespace {

using format_test::topDown;

const QSize kBoard = format::backgroundSize(format::Window::Board, format::kStandard);

QByteArray bmpOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "BMP"));
  return bytes;
}

// An 8-bit RLE picture of `w` × `h` whose data end at once: two colours,
// one run of `run` pixels of colour 1 in the bottom row, then the end.
QByteArray rle8(qint32 w, qint32 h, quint8 run) {
  QByteArray b(14 + 40 + 8, '\0');
  b[0] = 'B';
  b[1] = 'M';
  qToLittleEndian<quint32>(quint32(b.size()), b.data() + 10);
  qToLittleEndian<quint32>(40, b.data() + 14);
  qToLittleEndian<qint32>(w, b.data() + 18);
  qToLittleEndian<qint32>(h, b.data() + 22);
  qToLittleEndian<quint16>(1, b.data() + 26);
  qToLittleEndian<quint16>(8, b.data() + 28);
  qToLittleEndian<quint32>(1, b.data() + 30);  // BI_RLE8
  qToLittleEndian<quint32>(2, b.data() + 46);  // colours used
  qToLittleEndian<quint32>(0x00204060, b.data() + 54);
  qToLittleEndian<quint32>(0x00ffffff, b.data() + 58);
  b.append(char(run)).append(char(1)).append('\0').append('\1');
  qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
  return b;
}

TEST(Bitmap, ALargerPictureIsCutToItsWindow) {
  QImage big(1000, 700, QImage::Format_RGB32);
  big.fill(qRgb(10, 20, 30));
  big.setPixel(0, 0, qRgb(200, 0, 0));
  big.setPixel(kBoard.width() - 1, kBoard.height() - 1, qRgb(0, 200, 0));
  big.setPixel(kBoard.width(), 0, qRgb(0, 0, 200));
  const QImage cut = format::decodeBitmap(bmpOf(big), kBoard);
  ASSERT_EQ(cut.size(), kBoard);
  EXPECT_EQ(cut.format(), QImage::Format_RGB32);
  EXPECT_EQ(cut.pixel(0, 0), qRgb(200, 0, 0));
  EXPECT_EQ(cut.pixel(kBoard.width() - 1, kBoard.height() - 1), qRgb(0, 200, 0));
  // Its size as stored is what the header says, for the builder's warning.
  EXPECT_EQ(format::bitmapSize(bmpOf(big)), QSize(1000, 700));
}

// Qt's own reading of a picture, cut to `window` and brought to `as`.
QImage byQt(const QByteArray& bmp, QSize window, QImage::Format as) {
  QImage image = QImage::fromData(bmp, "BMP");
  if (!window.isEmpty()) image = image.copy(0, 0, std::min(image.width(), window.width()),
                                            std::min(image.height(), window.height()));
  return image.convertToFormat(as);
}

// The same bytes with the file header saying the rows start at `offset`.
QByteArray rowsAt(QByteArray bmp, quint32 offset) {
  qToLittleEndian<quint32>(offset, bmp.data() + 10);
  return bmp;
}

// A picture read into 24 bits a pixel, as dense backgrounds are kept, or
// into the display's 32, has the pixels Qt's own reader gives, cut in the
// same way; a plain 24-bit one is read by a way of its own, any other by Qt's.
TEST(Bitmap, AReadPictureHasQtsPixels) {
  QImage picture(901, 603, QImage::Format_RGB32);  // odd: rows padded; over a large page at 32 bits
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y) % 256));
  const QByteArray plain = bmpOf(picture);
  const struct {
    const char* what;
    QByteArray bytes;
    QSize window;
  } cases[] = {
      {"24-bit, bottom-up", plain, QSize()},
      {"24-bit, top-down", topDown(plain), QSize()},
      {"24-bit, cut to its window", plain, kBoard},
      {"24-bit, top-down, cut", topDown(plain), kBoard},
      {"8-bit", bmpOf(picture.convertToFormat(QImage::Format_Indexed8)), kBoard},
      {"24-bit, rows said to start inside the header", rowsAt(plain, 50), kBoard},
  };
  for (const QImage::Format as : {QImage::Format_RGB888, QImage::Format_RGB32})
    for (const auto& c : cases) {
      const QImage read = format::decodeBitmap(c.bytes, c.window, as);
      EXPECT_EQ(read.format(), as) << c.what;
      EXPECT_EQ(read, byQt(c.bytes, c.window, as)) << c.what << ", format " << as;
    }
  // A file cut short is damaged in 24 bits as in 32.
  EXPECT_THROW(format::decodeBitmap(plain.left(plain.size() - 100), QSize(), QImage::Format_RGB888),
               format::BitmapError);
}

TEST(Bitmap, WithinItsWindowAPictureIsKeptWhole) {
  const struct {
    QSize size;
    QSize kept;
  } cases[] = {
      {{300, 200}, {300, 200}},  // smaller both ways
      {{900, 100}, {809, 100}},  // wider only
      {{100, 900}, {100, 597}},  // taller only
      {{809, 597}, {809, 597}},
  };
  for (const auto& c : cases) {
    QImage image(c.size, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    EXPECT_EQ(format::decodeBitmap(bmpOf(image), kBoard).size(), c.kept) << c.size.width() << "x" << c.size.height();
  }
  // No window: the picture as it is.
  QImage image(900, 700, QImage::Format_RGB32);
  image.fill(0);
  EXPECT_EQ(format::decodeBitmap(bmpOf(image), QSize()).size(), QSize(900, 700));
}

// A few bytes of RLE can claim the largest picture allowed; the part the
// window shows is the part kept, in the colours the file gives it.
TEST(Bitmap, AnRlePictureClaimingTheMostIsCutToo) {
  const QImage cut = format::decodeBitmap(rle8(8192, 4096, 20), kBoard);
  ASSERT_EQ(cut.size(), kBoard);
  // The bottom row of the picture is far below the window; all the window
  // shows is what the file never painted: colour 0.
  EXPECT_EQ(cut.pixel(0, 0), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(cut.pixel(kBoard.width() - 1, kBoard.height() - 1), qRgb(0x20, 0x40, 0x60));
  const QImage small = format::decodeBitmap(rle8(40, 10, 20), kBoard);
  ASSERT_EQ(small.size(), QSize(40, 10));
  EXPECT_EQ(small.pixel(19, 9), qRgb(255, 255, 255));
  EXPECT_EQ(small.pixel(20, 9), qRgb(0x20, 0x40, 0x60));
}

TEST(Bitmap, DamageAndBombsAreRefused) {
  const struct {
    const char* label;
    QByteArray bytes;
    format::BitmapError::Cause cause;
  } cases[] = {
      {"empty", QByteArray(), format::BitmapError::Cause::Damaged},
      {"not_bmp", QByteArray("GIF89a and so on, for long enough"), format::BitmapError::Cause::Damaged},
      {"rows_missing", bmpOf(QImage(64, 64, QImage::Format_RGB32)).left(2000), format::BitmapError::Cause::Damaged},
      {"wider_than_allowed", rle8(8193, 2, 1), format::BitmapError::Cause::TooLarge},
  };
  for (const auto& c : cases) {
    try {
      format::decodeBitmap(c.bytes, kBoard);
      ADD_FAILURE() << c.label << " decoded";
    } catch (const format::BitmapError& e) {
      EXPECT_EQ(e.cause(), c.cause) << c.label;
    }
  }
}

}  // namespace
