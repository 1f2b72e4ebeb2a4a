// The one JPEG decoder's bounds: the scans a picture may make it decode,
// and CMYK taken one way for the game and the pack builder alike.
#include <gtest/gtest.h>

#include "encode.h"
#include "format/entries.h"
#include "format/jpeg.h"

namespace {

const QSize kTile = format::tileSize(format::kStandard);

struct Scans {
  int scans;
  bool decodes;
};

class ProgressiveScans : public ::testing::TestWithParam<Scans> {};

// Each scan is a pass over the whole picture: hundreds of them, all legal,
// stall whoever decodes it, so past the bound the picture is damage.
TEST_P(ProgressiveScans, PastTheBoundThePictureIsDamaged) {
  const QByteArray jpeg = format_test::progressiveJpeg(64, GetParam().scans);
  // The header is a sound one either way: the scans come after it.
  EXPECT_EQ(format::jpegSize(jpeg, kTile, format::kPackJpeg), QSize(64, 64));
  try {
    const QImage image = format::decodeJpeg(jpeg, kTile, format::kPackJpeg);
    EXPECT_TRUE(GetParam().decodes) << "decoded";
    EXPECT_EQ(image.size(), QSize(64, 64));
  } catch (const format::JpegError& e) {
    EXPECT_FALSE(GetParam().decodes) << e.what();
    EXPECT_EQ(e.cause(), format::JpegError::Cause::Damaged);
    EXPECT_EQ(e.reason(), "данные повреждены");
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, ProgressiveScans,
                         ::testing::Values(Scans{64, true}, Scans{format::kMaxJpegScans, true},
                                           Scans{format::kMaxJpegScans + 1, false}, Scans{694, false}),
                         [](const auto& p) { return std::to_string(p.param.scans); });

// A photo may come in CMYK; it shows in its colours, not refused and not
// in its inverse.
TEST(Jpeg, CmykIsShownInItsColours) {
  const struct {
    int c, m, y, k;
    QRgb rgb;
  } inks[] = {
      {0, 255, 255, 0, qRgb(255, 0, 0)},
      {255, 0, 255, 0, qRgb(0, 255, 0)},
      {0, 0, 0, 0, qRgb(255, 255, 255)},
      {0, 0, 0, 255, qRgb(0, 0, 0)},
  };
  for (const auto& ink : inks) {
    const QImage image = format::decodeJpeg(format_test::cmykJpeg(16, 16, ink.c, ink.m, ink.y, ink.k), kTile,
                                            format::kPackJpeg);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    const QRgb got = image.pixel(8, 8);
    EXPECT_LE(std::abs(qRed(got) - qRed(ink.rgb)) + std::abs(qGreen(got) - qGreen(ink.rgb)) +
                  std::abs(qBlue(got) - qBlue(ink.rgb)),
              24)
        << ink.c << "," << ink.m << "," << ink.y << "," << ink.k << " gave " << std::hex << got;
    EXPECT_EQ(qAlpha(got), 255);
  }
}

}  // namespace
