// The colours a window takes from a background larger than itself: read
// where the whole picture has them, near its bottom, before the picture is
// cut to the window.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "format/density.h"
#include "format/entries.h"
#include "media/density.h"
#include "media/pack.h"
#include "media/shape.h"

using fixtures::TempCwd;

namespace {

constexpr QRgb kGrey = qRgb(128, 128, 128), kMagenta = qRgb(255, 0, 255), kNavy = qRgb(0, 0, 128);

// Grey, with a block of the key colour at the top left (in the window) and
// the key pixel and the backdrop pixel where the whole picture has them
// (below the window).
QImage oversized(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(kGrey);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) img.setPixel(x, y, kMagenta);
  img.setPixel(5, size.height() - 5, kMagenta);
  img.setPixel(2, size.height() - 2, kNavy);
  return img;
}

TEST(BackgroundColours, AreReadInTheWholePictureThenItIsCutToTheWindow) {
  TempCwd cwd;
  const struct {
    const char* what;
    format::Window window;
    QSize picture;
    bool indexed;  // a palette picture, read by Qt's own reader
  } cases[] = {
      {"board, 24-bit", format::Window::Board, {809, 700}, false},
      {"board, 8-bit palette", format::Window::Board, {809, 700}, true},
      {"board, wider and taller", format::Window::Board, {900, 1000}, false},
      {"result window, 24-bit", format::Window::Result, {396, 300}, false},
      {"result window, 8-bit palette", format::Window::Result, {500, 216 + 7}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QImage picture = oversized(c.picture);
    if (c.indexed) picture = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    std::vector<fixtures::ZipEntry> entries = fixtures::fullPack();
    const std::string name = format::backgroundEntry(c.window, format::kStandard).path();
    for (auto& e : entries)
      if (QString::fromStdString(e.name).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
        e.data = fixtures::bmpOf(picture);
    fixtures::writeFile(cwd / "blq.dll", fixtures::zipBytes(entries));
    const media::PackHandle pack = media::openPack("blq.dll");
    ASSERT_TRUE(pack);

    const media::Background background = media::loadBackground(*pack, c.window, format::kStandard);
    const QSize window = format::backgroundSize(c.window, format::kStandard);
    EXPECT_EQ(background.window.size(), window.boundedTo(c.picture));
    EXPECT_EQ(media::keyColour(background.window) & RGB_MASK, kMagenta & RGB_MASK);
    EXPECT_EQ(media::backdropColour(background.window), QColor(kNavy));

    const QRegion outline = media::outlineOf(background, "фона").window;
    EXPECT_FALSE(outline.contains(QPoint(10, 10))) << "the key-coloured block is cut out";
    EXPECT_FALSE(outline.contains(QPoint(39, 39)));
    EXPECT_TRUE(outline.contains(QPoint(40, 40)));
    EXPECT_TRUE(outline.contains(QPoint(window.width() - 1, window.height() - 1)));
  }
}

// A picture of its window's size keeps reading them where it has them.
TEST(BackgroundColours, OfAPictureOfTheWindowsSizeAreItsOwnPixels) {
  QImage picture(396, 216, QImage::Format_RGB32);
  picture.fill(kGrey);
  picture.setPixel(5, 211, kMagenta);
  picture.setPixel(2, 214, kNavy);
  EXPECT_EQ(media::keyColour(picture) & RGB_MASK, kMagenta & RGB_MASK);
  EXPECT_EQ(media::backdropColour(picture), QColor(kNavy));
  QImage cut = picture.copy(0, 0, 396, 100);
  media::keepColours(picture, cut);
  EXPECT_EQ(media::keyColour(cut) & RGB_MASK, kMagenta & RGB_MASK);
  EXPECT_EQ(media::backdropColour(cut), QColor(kNavy));
}

}  // namespace
