// The board on a screen of twice the pixels (this program runs with
// QT_SCALE_FACTOR=2): each face up shows the pack's picture made for that
// screen pixel for pixel, as the result window shows its backdrop, and an
// old pack without such pictures still plays.
#include <QFile>
#include <algorithm>
#include <functional>
#include <zip.h>

#include "board/deck.h"
#include "board/game.h"
#include "result/resultwindow.h"
#include "ui/label.h"
#include "format/entries.h"
#include "format/jpeg.h"
#include "support/game.h"
#include "tests/unit/media/fixtures.h"

using testing_support::GameTest;

namespace {

// Fine detail that no scaling of a smaller picture could give: one-pixel
// stripes and steps in every channel.
QImage detailed(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      img.setPixel(x, y, qRgb((x % 2) * 200 + 20, (y * 7) % 256, ((x + y) % 3) * 110));
  return img;
}

// Every dense entry the built pack has: "RCDATA/R001@2x" and the rest.
std::vector<std::string> denseEntries(const QString& pack) {
  std::vector<std::string> names;
  int err = 0;
  zip_t* z = zip_open(pack.toLocal8Bit().constData(), ZIP_RDONLY, &err);
  if (!z) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    const std::string name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    if (name.find("@2x") != std::string::npos) names.push_back(name);
  }
  zip_discard(z);
  return names;
}

class Density : public GameTest {
 protected:
  void swapPack(const std::vector<std::string>& drop,
                const std::vector<std::pair<std::string, QByteArray>>& replace) {
    testing_support::rewritePack(path("blq.dll"), path("blq.new"), drop, replace);
    QFile::remove(path("blq.dll"));
    QFile::rename(path("blq.new"), path("blq.dll"));
  }

  // The board as the screen shows it, at the screen's pixels, with every
  // face up during the preview.
  QImage boardWithFacesUp() {
    QImage shot;
    std::function<void()> look = [&] {
      for (int n = 1; n <= rules::kTiles; ++n)
        if (boardWin->tiles[n].width != -71) return clock.after(50, look);
      shot = boardWin->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    clock.after(50, look);
    startAndPlay();
    return shot;
  }

  // Where face 1 lies on the board, in the screen's pixels.
  static QRect faceOneAt(double ratio) {
    for (int n = 1; n <= rules::kTiles; ++n)
      if (board::deck.cards[n] == "001") {
        const QRect r = form1Rect(n);
        return QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)), r.size() * ratio);
      }
    return {};
  }
  static QRect form1Rect(int n) {
    const QRect cell = board::layoutRect(n);
    return QRect(cell.left() + 1, cell.top(), 71, cell.height());
  }
};

TEST_F(Density, AFaceUpShowsItsDensePicturePixelForPixel) {
  const QImage mine = detailed({142, 242});
  const QByteArray bytes = fixtures::jpegOf(mine, 100);
  swapPack({}, {{"RCDATA/R001@2x", bytes}});
  const QImage shot = boardWithFacesUp();
  ASSERT_EQ(boardWin->devicePixelRatioF(), 2.0);
  EXPECT_EQ(board::state.pictureSet, format::kDouble);
  EXPECT_EQ(boardWin->background.devicePixelRatio(), 2.0);
  ASSERT_EQ(shot.size(), QSize(1618, 1194));

  // As the game decodes it; the board shows a face up mirrored.
  const QImage face = format::decodeJpeg(bytes, {142, 242}, format::kPackJpeg).mirrored(true, false);
  const QRect at = faceOneAt(2);
  int differ = 0;
  for (int y = 0; y < at.height(); ++y)
    for (int x = 0; x < at.width(); ++x)
      differ += (shot.pixel(at.left() + x, at.top() + y) & 0xffffff) != (face.pixel(x, y) & 0xffffff);
  EXPECT_EQ(differ, 0) << "of " << at.width() * at.height() << " pixels at " << at.x() << "," << at.y();
}

TEST_F(Density, AnOldPackWithoutDensePicturesPlaysFromItsPlainOnes) {
  const std::vector<std::string> dense = denseEntries(path("blq.dll"));
  ASSERT_EQ(dense.size(), 21u) << "the built pack carries every picture at twice the size";
  swapPack(dense, {});
  const QImage shot = boardWithFacesUp();
  EXPECT_TRUE(ready());
  EXPECT_EQ(board::deck.back.density(), format::kStandard);
  EXPECT_EQ(board::face("001").density(), format::kStandard);
  EXPECT_EQ(board::face("001").image().size(), QSize(71, 121));
  EXPECT_EQ(boardWin->background.devicePixelRatio(), 1.0);
  EXPECT_EQ(boardWin->background.size(), QSize(809, 597));
  ASSERT_EQ(shot.size(), QSize(1618, 1194));
  // Scaled smoothly: the face is not made of doubled pixels.
  const QRect at = faceOneAt(2);
  int doubled = 0, blocks = 0;
  for (int y = at.top(); y + 1 <= at.bottom(); y += 2)
    for (int x = at.left(); x + 1 <= at.right(); x += 2, ++blocks) {
      const QRgb c = shot.pixel(x, y);
      doubled += shot.pixel(x + 1, y) == c && shot.pixel(x, y + 1) == c && shot.pixel(x + 1, y + 1) == c;
    }
  EXPECT_LT(doubled * 100, blocks * 90) << doubled << " of " << blocks << " blocks are one colour";
}

// The result window on that screen shows the pack's backdrop made for it,
// pixel for pixel wherever no text lies on it and the outline keeps it.
TEST_F(Density, TheResultWindowShowsItsDenseBackdropPixelForPixel) {
  const QImage mine = detailed({792, 432});
  swapPack({}, {{"BITMAP/backfon2@2x", fixtures::bmpOf(mine)}});
  start();
  board::showResult = [] { result::showModally(); };
  const std::uint32_t last = testing_support::kPlay + 100000;
  playAllPairs(testing_support::kPlay, testing_support::kPlay + 500, last, last + 200);
  const std::uint32_t faded = last + 200 + 90 + 180 + 510;
  QImage shot;
  std::vector<QRect> texts;
  clock.at(faded + 200, [&] {
    shot = resultWin->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const ui::Label* label : resultWin->findChildren<ui::Label*>())
      texts.push_back(QRect(label->geometry().topLeft() * 2, label->geometry().size() * 2));
  });
  clickLink(faded + 400, resultWin->quitLink);
  clock.runTo(faded + 3000);

  EXPECT_EQ(resultWin->background.devicePixelRatio(), 2.0);
  ASSERT_EQ(shot.size(), QSize(792, 432));
  const QRgb key = mine.pixel(10, 432 - 10) & 0xffffff;
  int compared = 0, differ = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb want = mine.pixel(x, y) & 0xffffff;
      if (want == key || want == 0 ||
          std::any_of(texts.begin(), texts.end(), [&](const QRect& r) { return r.contains(x, y); }))
        continue;
      ++compared;
      differ += (shot.pixel(x, y) & 0xffffff) != want;
    }
  EXPECT_GT(compared, 792 * 432 / 2);
  EXPECT_EQ(differ, 0) << "of " << compared << " pixels";
}

}  // namespace
