// A background whose outline no window can take: the error box names it,
// and the window still shows the picture, on a plain rectangle.
#include <QBuffer>
#include <QImageWriter>

#include "board/layout.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

QRgb checker(int x, int y) { return (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }

// Alternate black and white pixels: an outline of a rectangle for every
// other pixel, far more than a window may have.
QImage checkerboard(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, checker(x, y));
  return img;
}

QByteArray bmpOf(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "BMP").write(img);
  return bytes;
}

QByteArray checkerboardBmp(QSize size) {
  return bmpOf(checkerboard(size).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
}

class UnshapeableBackground : public GameTest {
 protected:
  void wear(const char* entry, const QByteArray& bmp) {
    testing_support::rewritePack(path("blq.dll"), path("blq.new"), {}, {{entry, bmp}});
    QFile::remove(path("blq.dll"));
    QFile::rename(path("blq.new"), path("blq.dll"));
  }
};

TEST_F(UnshapeableBackground, LeavesTheBoardItsPictureOnAPlainRectangle) {
  wear("BITMAP/backfon1", checkerboardBmp(layout::kBoardSize));
  startAndPlay();

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("backfon1 слишком сложен"))) << boxes[0].text.toStdString();
  EXPECT_TRUE(boardWin->mask().isEmpty()) << "the window keeps its whole rectangle";

  // Between the first two columns of tiles and along the left edge, the
  // board shows its own picture, pixel for pixel.
  const QImage shot = boardWin->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), layout::kBoardSize);
  const QRect gap(layout::tileRect(1).right() + 2, layout::tileRect(1).top(), 12, 500);
  const QRect edge(0, 0, layout::kGridOrigin.x(), 540);
  int wrong = 0;
  for (const QRect& r : {gap, edge})
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) wrong += (shot.pixel(x, y) & RGB_MASK) != (checker(x, y) & RGB_MASK);
  EXPECT_EQ(wrong, 0) << "pixels that are not the picture's, of " << gap.width() * gap.height() + edge.width() * edge.height();
}

// The result window's colour shows where its picture leaves the window
// bare; it is the picture's own, from near its bottom left corner, so that
// one pixel is a colour of its own here.
TEST_F(UnshapeableBackground, LeavesTheResultItsPictureAndItsColourOnAPlainRectangle) {
  QImage picture = checkerboard(layout::kResultSize);
  const QPoint colourAt(2, picture.height() - 2);
  const QRgb colour = qRgb(40, 90, 200);
  picture.setPixel(colourAt, colour);
  wear("BITMAP/backfon2", bmpOf(picture));
  // The box holds the start back: the game is played from when it is ready.
  startAndPlay();
  ASSERT_TRUE(ready());
  const std::uint32_t play = clock.now(), last = play + 60000;
  playAllPairs(play, play + 500, last, last + 200);
  // Faded in after the last turn's wait, the sweep and the fade's 51 steps.
  const std::uint32_t faded = last + 200 + 90 + 180 + 510;
  QImage shot;
  bool shown = false;
  clock.at(faded + 100, [&] {
    shown = resultWin->isVisible() && resultWin->alpha == 255;
    shot = resultWin->grab().toImage().convertToFormat(QImage::Format_RGB32);
  });
  clickLink(faded + 200, resultWin->quitLink);
  clock.runTo(faded + 3000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("backfon2 слишком сложен"))) << boxes[0].text.toStdString();
  EXPECT_TRUE(shown) << "the game goes on to its result";
  EXPECT_TRUE(resultWin->mask().isEmpty()) << "the window keeps its whole rectangle";
  EXPECT_EQ(resultWin->palette().color(QPalette::Window).rgb(), colour);

  // Everywhere outside its labels the window shows its own picture, pixel
  // for pixel.
  ASSERT_EQ(shot.size(), layout::kResultSize);
  QRegion labels;
  for (const QWidget* label : resultWin->findChildren<QWidget*>()) labels += label->geometry();
  int wrong = 0, compared = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      if (labels.contains(QPoint(x, y))) continue;
      ++compared;
      wrong += (shot.pixel(x, y) & RGB_MASK) != (picture.pixel(x, y) & RGB_MASK);
    }
  EXPECT_GT(compared, shot.width() * shot.height() / 2);
  EXPECT_EQ(wrong, 0) << "pixels that are not the picture's, of " << compared;
}

}  // namespace
