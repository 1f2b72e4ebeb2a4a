// A background whose outline no window can take: the error box names it,
// and the board still shows the picture, on a plain rectangle.
#include <QBuffer>
#include <QImageWriter>

#include "board/layout.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

QRgb checker(int x, int y) { return (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }

// Alternate black and white pixels: an outline of a rectangle for every
// other pixel, far more than a window may have.
QByteArray checkerboardBmp(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, checker(x, y));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "BMP").write(img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
  return bytes;
}

class UnshapeableBackground : public GameTest {};

TEST_F(UnshapeableBackground, LeavesTheBoardItsPictureOnAPlainRectangle) {
  testing_support::rewritePack(path("blq.dll"), path("blq.new"), {},
                               {{"BITMAP/backfon1", checkerboardBmp(layout::kBoardSize)}});
  QFile::remove(path("blq.dll"));
  QFile::rename(path("blq.new"), path("blq.dll"));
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

}  // namespace
