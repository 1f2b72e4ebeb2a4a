// Choosing the pictures for a screen: which set a device pixel ratio takes,
// how a pack without dense pictures falls back, and how a dense background
// gives the window's outline at the window's own pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"
#include "format/density.h"
#include "format/entries.h"
#include "media/density.h"
#include "media/pack.h"

using fixtures::TempCwd;
using fixtures::ZipEntry;

namespace {

TEST(Density, EachRatioTakesTheSetThatCoversItAndIsSmoothedUnlessDrawnOneToOne) {
  const struct {
    double ratio;
    int scale;   // of the set drawn from
    bool crisp;  // drawn without smoothing from that set
  } cases[] = {
      {1.0, 1, true}, {1.25, 2, false}, {1.5, 2, false}, {2.0, 2, true}, {3.0, 2, false},
      {0.75, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format::densityFor(c.ratio).scale, c.scale) << c.ratio;
    EXPECT_EQ(format::drawnAtOwnSize(c.ratio, format::densityFor(c.ratio)), c.crisp) << c.ratio;
  }
  // An old pack's plain picture on a dense screen is scaled too: smoothly.
  EXPECT_FALSE(format::drawnAtOwnSize(2.0, format::kStandard));
}

TEST(Density, DenseNamesAreOnesNoPlainLookupAsksFor) {
  const struct {
    format::Entry entry;
    const char* path;
  } cases[] = {
      {format::faceEntry(18, format::kDouble), "RCDATA/R0018@2x"},
      {format::faceEntry(1, format::kStandard), "RCDATA/R001"},
      {format::backEntry(format::kDouble), "RCDATA/rub@2x"},
      {format::backgroundEntry(format::Window::Board, format::kDouble), "BITMAP/backfon1@2x"},
      {format::backgroundEntry(format::Window::Result, format::kDouble), "BITMAP/backfon2@2x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.entry.path(), c.path);
}

QImage solid(QSize size, QRgb colour) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

// An old pack holds the plain pictures only; a new one also the dense ones,
// here under names in odd case, as names match without regard to it.
media::PackHandle packOf(const TempCwd& cwd, bool dense, QSize denseBoard = {1618, 1194}) {
  std::vector<ZipEntry> entries = {
      {"RCDATA/R001", fixtures::jpegOf(solid({71, 121}, qRgb(200, 0, 0)))},
      {"RCDATA/rub", fixtures::jpegOf(solid({73, 121}, qRgb(0, 0, 200)))},
      {"BITMAP/backfon1", fixtures::bmpOf(solid({809, 597}, qRgb(0, 200, 0)))},
  };
  if (dense) {
    entries.push_back({"rcdata/R001@2X", fixtures::jpegOf(solid({142, 242}, qRgb(250, 250, 0)))});
    entries.push_back({"RCDATA/rub@2x", fixtures::jpegOf(solid({146, 242}, qRgb(0, 250, 250)))});
    entries.push_back({"BITMAP/BACKFON1@2x", fixtures::bmpOf(solid(denseBoard, qRgb(250, 0, 250)))});
  }
  fixtures::writeFile(cwd / "blq.dll", fixtures::zipBytes(entries));
  return media::openPack("blq.dll");
}

TEST(Density, PicturesComeFromTheSetAskedForAndFromThePlainOneInAnOldPack) {
  TempCwd cwd;
  const struct {
    bool densePack;
    int asked;
    int got;
    QSize face, back, background;
  } cases[] = {
      {true, 1, 1, {71, 121}, {73, 121}, {809, 597}},
      {true, 2, 2, {142, 242}, {146, 242}, {809, 597}},
      {false, 1, 1, {71, 121}, {73, 121}, {809, 597}},
      {false, 2, 1, {71, 121}, {73, 121}, {809, 597}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dense pack " << c.densePack << ", set " << c.asked);
    const media::PackHandle pack = packOf(cwd, c.densePack);
    ASSERT_TRUE(pack);
    const media::Picture face = media::facePicture(*pack, 1, {c.asked});
    const media::Picture back = media::backPicture(*pack, {c.asked});
    EXPECT_EQ(face.density().scale, c.got);
    EXPECT_EQ(back.density().scale, c.got);
    // Decoded at the set's own size: a dense back is never reduced to a plain one.
    EXPECT_EQ(face.image().size(), c.face);
    EXPECT_EQ(back.image().size(), c.back);
    // The dense face is yellow, the plain one red.
    EXPECT_EQ(qGreen(face.image().pixel(30, 60)) > 200, c.got == 2);
    const media::Background background = media::loadBackground(*pack, format::Window::Board, {c.asked});
    EXPECT_EQ(background.drawn.devicePixelRatio(), c.got);
    EXPECT_EQ(background.drawn.size(), c.background * c.got);
    EXPECT_EQ(background.drawn.pixel(3, 3) & 0xffffff, c.got == 2 ? 0xfa00fau : 0x00c800u);
    EXPECT_EQ(background.window.size(), c.background);
    EXPECT_EQ(background.window.devicePixelRatio(), 1.0);
  }
}

// A dense background short of its frame would give the window another
// size than the plain one does (a 5×5 one: none at all), so the plain one
// is shown, with one line on stderr; a larger one is cut, as a plain one is.
TEST(Density, ADenseBackgroundShortOfItsFrameGivesThePlainOneAndSaysSo) {
  TempCwd cwd;
  const struct {
    QSize dense;
    bool shown;
  } cases[] = {
      {{5, 5}, false}, {{1618, 1193}, false}, {{1617, 1194}, false}, {{1618, 1194}, true}, {{1700, 1300}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dense.width() << "x" << c.dense.height());
    const media::PackHandle pack = packOf(cwd, true, c.dense);
    ASSERT_TRUE(pack);
    testing::internal::CaptureStderr();
    const media::Background background = media::loadBackground(*pack, format::Window::Board, format::kDouble);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(background.drawn.devicePixelRatio(), c.shown ? 2.0 : 1.0);
    EXPECT_EQ(background.drawn.size(), c.shown ? QSize(1618, 1194) : QSize(809, 597));
    EXPECT_EQ(background.window.size(), QSize(809, 597));
    EXPECT_EQ(background.drawn.pixel(3, 3) & 0xffffff, c.shown ? 0xfa00fau : 0x00c800u);
    if (c.shown) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find("backfon1@2x"), std::string::npos) << said;
      EXPECT_NE(said.find(std::to_string(c.dense.width()) + "×" + std::to_string(c.dense.height())),
                std::string::npos)
          << said;
    }
  }
}

TEST(Density, AMissingPictureIsMissingInEverySet) {
  TempCwd cwd;
  const media::PackHandle pack = packOf(cwd, true);
  ASSERT_TRUE(pack);
  EXPECT_THROW(media::facePicture(*pack, 2, format::kDouble), std::runtime_error);
  EXPECT_THROW(media::loadBackground(*pack, format::Window::Result, format::kDouble), std::runtime_error);
}

// The outline is cut wherever any of a window pixel's dense pixels is the key
// colour (taken from under the window's (5, h - 5)), so no key colour shows
// at the edge; elsewhere the window pixel keeps the first of them.
TEST(Density, ADenseBackgroundGivesTheOutlineAtTheWindowsPixels) {
  const QRgb key = qRgb(255, 0, 255), felt = qRgb(10, 120, 90);
  QImage dense = solid({40, 20}, felt);
  for (int x = 0; x < 40; ++x)
    for (int y = 10; y < 20; ++y) dense.setPixel(x, y, key);  // the lower half: key
  dense.setPixel(9, 3, key);   // one dense pixel of window pixel (4, 1)
  dense.setPixel(13, 5, qRgb(1, 2, 3));  // not the first of window pixel (6, 2)
  // As decoded (32 bits a pixel) and as a dense background is kept (24).
  for (const QImage::Format layout : {QImage::Format_RGB32, QImage::Format_RGB888}) {
    QImage kept = dense.convertToFormat(layout);
    kept.setDevicePixelRatio(2);
    const QImage window = media::atWindowPixels(kept);
    ASSERT_EQ(window.size(), QSize(20, 10)) << layout;
    EXPECT_EQ(window.pixel(4, 1) & 0xffffff, key & 0xffffff) << layout;
    EXPECT_EQ(window.pixel(5, 1) & 0xffffff, felt & 0xffffff) << layout;
    EXPECT_EQ(window.pixel(6, 2) & 0xffffff, felt & 0xffffff) << layout;
    EXPECT_EQ(window.pixel(5, 5) & 0xffffff, key & 0xffffff) << layout;
    EXPECT_EQ(window.pixel(5, 4) & 0xffffff, felt & 0xffffff) << layout;
  }
  // A plain background is the window's already.
  const QImage plain = solid({20, 10}, felt);
  EXPECT_EQ(media::atWindowPixels(plain), plain);
}

}  // namespace
