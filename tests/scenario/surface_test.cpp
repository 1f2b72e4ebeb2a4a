// The ways the screen draws the game, tried on the offscreen platform: the
// about box's lines; the result window kept on the board's centre while a
// window manager places it; boxes and the result window drawn on the board's own
// surface, as on Wayland, where a close request reaches the board; and a
// compositing manager that comes and goes while the board shows.
#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <vector>

#include "board/game.h"
#include "board/turning.h"
#include "media/shape.h"
#include "support/game.h"
#include "ui/surface.h"
#include "ui/window.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;

// A close request from the window system on the board's window, as a
// compositor sends it to the surface whatever is drawn on it.
void closeRequest(QWidget& window) {
  QCloseEvent request;
  QCoreApplication::sendEvent(window.windowHandle(), &request);
}

// The box shown now: a modal window, or a part of the board.
QMessageBox* openBox(QWidget& board) {
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return box;
  for (auto* box : board.findChildren<QMessageBox*>())
    if (box->isVisible()) return box;
  return nullptr;
}

TEST_F(GameTest, AboutBoxShowsEachLineWholeOnItsOwnLine) {
  answerAfterMs = 2000;
  start();
  clickLink(kPlay + 500, boardWin->versionLabel);
  int lineWidth = 0, labelWidth = 0, labelHeight = 0, lineHeight = 0;
  clock.at(kPlay + 800, [&] {
    QMessageBox* box = openBox(*boardWin);
    ASSERT_TRUE(box);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    const QString fifth = box->text().split('\n').at(4);
    ASSERT_TRUE(fifth.startsWith(QStringLiteral("В разработке")));
    lineWidth = label->fontMetrics().horizontalAdvance(fifth);
    lineHeight = label->fontMetrics().lineSpacing();
    labelWidth = label->contentsRect().width();
    labelHeight = label->height();
  });
  clock.runTo(kPlay + 3000);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GE(labelWidth, lineWidth) << "the fifth line is not broken";
  EXPECT_LT(labelHeight, 8 * lineHeight) << "seven lines, no more";
  EXPECT_LE(testing_support::offCentre(boxes[0].geometry), 1);
}

// Window managers that put the result window by a rule of their own once it
// has mapped (awesome's no_overlap in the screen's corner, herbstluftwm's
// smart placement below the board): it goes back on the board's centre, and
// stays where the player then puts it. The window manager's move is the
// platform's, as it comes from the window system, not the window's own.
struct Placement {
  const char* rule;
  std::vector<QPoint> (*moves)(const QRect& board);
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.rule; }

class WindowManagerPlaces : public GameTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(WindowManagerPlaces, ResultWindowGoesBackOnTheBoardsCentre) {
  start();
  const std::uint32_t last = kPlay + 40000;
  playAllPairs(kPlay, kPlay + 500, last, last + 200);
  const std::uint32_t shown = last + 200 + 90 + 180;
  QRect board;
  QPoint centredAt, afterManager, afterPlayer;
  const QPoint playerPuts(40, 60);
  std::uint32_t t = shown + 30;
  clock.at(t, [&] {
    ASSERT_TRUE(resultWin->isVisible() && resultWin->isWindow());
    ASSERT_TRUE(resultWin->windowHandle()->isExposed()) << "mapped";
    board = boardWin->geometry();
    centredAt = resultWin->geometry().center();
  });
  clock.at(t += 20, [&] {
    for (const QPoint& p : GetParam().moves(board)) resultWin->windowHandle()->setPosition(p);
  });
  clock.at(t += 100, [&] {
    afterManager = resultWin->geometry().center();
    resultWin->windowHandle()->setPosition(playerPuts);
  });
  clock.at(t += 100, [&] { afterPlayer = resultWin->geometry().topLeft(); });
  clickLink(t + 600, resultWin->quitLink);
  clock.runUntil([&] { return boardClosed() || clock.now() > t + 5000; });

  // The two centres lie half a pixel apart each way: the sizes are odd and even.
  const auto off = [&](QPoint p) {
    return std::max(std::abs(p.x() - board.center().x()), std::abs(p.y() - board.center().y()));
  };
  EXPECT_LE(off(centredAt), 1) << "centred as it maps";
  EXPECT_LE(off(afterManager), 1) << "back on the board's centre";
  EXPECT_EQ(afterPlayer, playerPuts) << "where the player put it";
  EXPECT_TRUE(boardClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WindowManagerPlaces,
    ::testing::Values(
        Placement{"in the screen's corner", [](const QRect&) { return std::vector<QPoint>{{0, 20}}; }},
        Placement{"below the board",
                  [](const QRect& b) { return std::vector<QPoint>{{b.left(), b.bottom() - 100}}; }},
        Placement{"twice in one turn", [](const QRect& b) {
                    return std::vector<QPoint>{{0, 20}, {b.left() + 10, b.bottom() - 100}};
                  }}));

class OnTheBoard : public GameTest {
 protected:
  OnTheBoard() { ui::chooseWay(ui::Way::wayland); }
  ~OnTheBoard() override { ui::chooseWay(ui::Way::plainX11); }
};

TEST_F(OnTheBoard, CloseRequestWhileTheResultShowsEndsOnlyTheResult) {
  writeFile("lbf.me", "true");
  start();
  const std::uint32_t last = kPlay + 40000;
  playAllPairs(kPlay, kPlay + 500, last, last + 200);
  const std::uint32_t faded = last + 200 + 90 + 180 + 510;
  bool resultShown = false, resultPart = false;
  clock.at(faded + 100, [&] {
    resultShown = resultWin->isVisible();
    resultPart = !resultWin->isWindow();
    closeRequest(*boardWin);
  });
  bool resultAfter = true, boardAfter = false;
  clock.at(faded + 300, [&] {
    resultAfter = resultWin->isVisible();
    boardAfter = boardWin->isVisible();
  });
  keyAt(faded + 1000, Qt::Key_Escape);
  clock.runUntil([&] { return boardClosed() || clock.now() > faded + 5000; });

  EXPECT_TRUE(resultShown && resultPart);
  EXPECT_FALSE(resultAfter) << "the result window's modal display ended";
  EXPECT_TRUE(boardAfter) << "the board stays";
  EXPECT_EQ(restarts(), 0);
  EXPECT_TRUE(boardClosed()) << "Esc on the board still ends the run";
  EXPECT_EQ(readFile("lbf.me"), "false") << "written by Esc, not by the close";
}

TEST_F(OnTheBoard, BoxHasItsCaptionAndACloseRequestClosesOnlyIt) {
  writeFile("lbf.me", "true");
  start();
  clickLink(kPlay + 500, boardWin->versionLabel);
  QMessageBox* box = nullptr;
  QString title;
  QPoint offCentre;
  int darkInCaption = 0, darkBelow = 0;
  clock.at(kPlay + 800, [&] {
    box = openBox(*boardWin);
    ASSERT_TRUE(box);
    ASSERT_FALSE(box->isWindow());
    title = box->windowTitle();
    offCentre = box->geometry().center() - boardWin->rect().center();
    // The caption's letters are the only dark pixels above the text.
    const QImage look = box->grab().toImage();
    const int textTop = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->geometry().top();
    for (int y = 2; y < textTop - 2; ++y)
      for (int x = 2; x < look.width() - 2; ++x)
        if (qGray(look.pixel(x, y)) < 100) ++darkInCaption;
    for (int x = 2; x < look.width() - 2; ++x)
      if (qGray(look.pixel(x, look.height() - 3)) < 100) ++darkBelow;
    closeRequest(*boardWin);
  });
  bool boxAfter = true, boardAfter = false;
  clock.at(kPlay + 1000, [&] {
    boxAfter = openBox(*boardWin) != nullptr;
    boardAfter = boardWin->isVisible();
  });
  pressTile(kPlay + 1200, 7);
  clock.runTo(kPlay + 2000);

  EXPECT_EQ(title, QStringLiteral("Тимпа"));
  EXPECT_GT(darkInCaption, 20) << "the caption is drawn";
  EXPECT_EQ(darkBelow, 0);
  EXPECT_LE(std::max(std::abs(offCentre.x()), std::abs(offCentre.y())), 1) << "on the board's centre";
  EXPECT_FALSE(boxAfter);
  EXPECT_TRUE(boardAfter);
  EXPECT_EQ(board::turn.moves, 1) << "the board takes clicks again";
  EXPECT_EQ(readFile("lbf.me"), "true");
}

// A compositing manager that starts while the board shows, and ends again:
// the outline goes over to transparent pixels and back to the window shape,
// the alpha to painting and back to the window's opacity.
// A way chosen for one test, and plain X11 again after it whatever fails.
struct ChosenWay {
  explicit ChosenWay(ui::Way way) { ui::chooseWay(way); }
  ~ChosenWay() { ui::chooseWay(ui::Way::plainX11); }
};

TEST_F(GameTest, CompositorComingAndGoingKeepsTheOutlineAndTheAlpha) {
  startAndPlay();
  const QRegion shape = media::keyColourOutline(boardWin->background);
  ASSERT_EQ(boardWin->mask(), shape);

  ASSERT_TRUE(ready());
  const ChosenWay composited(ui::Way::compositedX11);
  EXPECT_TRUE(boardWin->isVisible());
  EXPECT_TRUE(boardWin->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(boardWin->mask().isEmpty()) << "no window shape for a compositor to honour";
  EXPECT_DOUBLE_EQ(boardWin->windowOpacity(), 1.0);
  EXPECT_EQ(boardWin->graphicsEffect(), nullptr) << "at full alpha";
  // A cut-out pixel is cleared and a kept one drawn: the key colour's corner.
  QImage drawn(boardWin->size(), QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  boardWin->render(&drawn);
  EXPECT_EQ(qAlpha(drawn.pixel(2, boardWin->height() - 3)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(boardWin->width() / 2, boardWin->height() / 2)), 255);
  ui::setAlpha(*boardWin, 100);
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(boardWin->graphicsEffect());
  ASSERT_TRUE(effect);
  EXPECT_NEAR(effect->opacity(), 100 / 255.0, 1e-6);

  ui::chooseWay(ui::Way::plainX11);
  EXPECT_EQ(boardWin->mask(), shape);
  EXPECT_NEAR(boardWin->windowOpacity(), 100 / 255.0, 0.01);
  EXPECT_EQ(boardWin->graphicsEffect(), nullptr);
  ui::setAlpha(*boardWin, 255);
  EXPECT_EQ(qAlpha(boardWin->grab().toImage().pixel(boardWin->width() / 2, boardWin->height() / 2)), 255);
  keyAt(clock.now() + 100, Qt::Key_Escape);
  clock.runUntil([&] { return boardClosed(); });
}

// On a screen of twice the density the outline follows its picture's own
// pixels where transparent pixels draw it; the window shape keeps every
// window pixel any of them keeps.
class Opaque : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::gray); }
};

TEST(Outline, FollowsThePictureAtItsOwnDensity) {
  Opaque window;
  window.setFixedSize(20, 20);
  const QRegion fine = QRegion(0, 0, 40, 40) - QRegion(0, 0, 1, 40) - QRegion(38, 0, 2, 40);

  const ChosenWay composited(ui::Way::compositedX11);
  ui::applyShape(window, fine, 2.0);
  QImage drawn(40, 40, QImage::Format_ARGB32_Premultiplied);
  drawn.setDevicePixelRatio(2.0);
  drawn.fill(Qt::transparent);
  window.render(&drawn);
  ui::chooseWay(ui::Way::plainX11);

  EXPECT_EQ(qAlpha(drawn.pixel(0, 10)), 0) << "a cut-out picture pixel";
  EXPECT_EQ(qAlpha(drawn.pixel(1, 10)), 255) << "its kept neighbour in the same window pixel";
  EXPECT_EQ(qAlpha(drawn.pixel(38, 10)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(37, 10)), 255);
  EXPECT_EQ(window.mask(), QRegion(0, 0, 19, 20)) << "the shape keeps the half-kept window pixel";
}

}  // namespace
