// The result window at the end of real games: its texts, its links and the
// level they leave for the next run, hover, and the window system's close.
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "board/game.h"
#include "board/turning.h"
#include "support/game.h"
#include "ui/window.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;

class Result : public GameTest {
 protected:
  // A perfect game whose last pair is found `seconds` into play; returns the
  // time the result window has finished fading in.
  std::uint32_t perfectGame(std::uint32_t seconds) {
    start();
    board::showResult = [this] {
      ++showings;
      result::showModally();
    };
    const std::uint32_t last = kPlay + seconds * 1000 - 100;
    playAllPairs(kPlay, kPlay + 500, last, last + 200);
    shownAt = last + 200 + 90 + 180;
    return shownAt + 510;
  }

  int showings = 0;
  std::uint32_t shownAt = 0;
};

struct LinkCase {
  const char* flag;
  std::uint32_t seconds;  // a perfect game: 200 - (18 + seconds div 2) points
  const char* caption;
  const char* written;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.flag)) << " at " << 182 - c.seconds / 2 << " points";
}

class SecondLink : public Result, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SecondLink, WritesTheNextLevelRestartsAndEnds) {
  const LinkCase& c = GetParam();
  writeFile("lbf.me", c.flag);
  const std::uint32_t faded = perfectGame(c.seconds);
  QString caption;
  clock.at(faded + 500, [&] { caption = resultWin->againLink->text(); });
  clickLink(faded + 600, resultWin->againLink);
  clock.runTo(faded + 3000);

  EXPECT_EQ(caption, QString::fromUtf8(c.caption));
  EXPECT_EQ(readFile("lbf.me"), c.written);
  EXPECT_EQ(restarts(), 1);
  EXPECT_TRUE(ui::terminating());
  EXPECT_FALSE(resultWin->isVisible());
  EXPECT_FALSE(boardWin->isVisible()) << "off the screen for the new copy";
  EXPECT_EQ(boardWin->alpha, 255) << "without its closing fade";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SecondLink,
    ::testing::Values(LinkCase{"false", 242, "Продолжить", "true"},
                      LinkCase{"false", 244, "Сыграть еще", "true"},
                      LinkCase{"false", 246, "Сыграть еще", "false"},
                      LinkCase{"true", 242, "Сыграть еще", "false"},
                      LinkCase{"true", 246, "Сыграть еще", "false"},
                      LinkCase{"maybe", 244, "Сыграть еще", "true"},
                      LinkCase{"maybe", 246, "Сыграть еще", "false"}));

// The new copy is started once, and only when this run is over: the flag
// written, the game recorded, the result window gone at once, and the board,
// which stays while the turn that found the last pair runs to its end, off
// the screen. Never two boards at once.
// What the launcher saw when it was asked to start the copy.
struct AtStart {
  int launches = 0;
  std::uint32_t at = 0;
  bool boardShown = true, resultShown = true;
  int boardAlpha = -1;
  QByteArray flag, results;
};

class Restart : public Result {
 protected:
  static inline AtStart seen;
  static inline Restart* running = nullptr;
  static QString launch() {
    ++seen.launches;
    seen.at = running->clock.now();
    seen.boardShown = running->boardWin->isVisible();
    seen.resultShown = running->resultWin->isVisible();
    seen.boardAlpha = running->boardWin->alpha;
    seen.flag = running->readFile("lbf.me");
    seen.results = running->readFile("results.csv");
    return {};
  }
  Restart() {
    seen = {};
    running = this;
    ui::setRestartHook(launch);
  }
};

TEST_F(Restart, StartsOnceTheBoardHasLeftTheScreen) {
  const std::uint32_t faded = perfectGame(242);
  const std::uint32_t click = faded + 600;
  clickLink(click, resultWin->againLink);
  bool boardWhileUnwinding = false, resultWhileUnwinding = true;
  clock.at(click + rules::kFoundPauseMs - 50, [&] {
    boardWhileUnwinding = boardWin->isVisible();
    resultWhileUnwinding = resultWin->isVisible();
  });
  // Enter on the link the pointer lit, after the click.
  clock.at(click + 150, [this] { QTest::keyClick(resultWin->windowHandle(), Qt::Key_Return); });
  clock.runTo(faded + 6000);

  EXPECT_EQ(seen.launches, 1);
  EXPECT_FALSE(resultWhileUnwinding) << "the result window goes at once";
  EXPECT_TRUE(boardWhileUnwinding) << "the board stays while the last turn runs to its end";
  EXPECT_GE(seen.at, click + rules::kFoundPauseMs) << "the copy waits for that end";
  EXPECT_FALSE(seen.boardShown) << "two boards at once";
  EXPECT_FALSE(seen.resultShown);
  EXPECT_EQ(seen.boardAlpha, 255) << "the board leaves without its fade";
  EXPECT_EQ(seen.flag, "true") << "the next level is written before";
  EXPECT_EQ(seen.results.count('\n'), 2) << "the header and this game: " << seen.results.toStdString();
  EXPECT_TRUE(boxes.empty());
}

// A second link whose new copy cannot start: the error box says why, then
// the run ends as it would have.
struct FailedStart {
  const char* label;
  const char* program;  // in the scratch folder; written there when `contents`
  const char* contents;
  const char* reason;  // a piece of the box's text; null: started, no box
};

class FailedRestart : public Result, public ::testing::WithParamInterface<FailedStart> {
 protected:
  static inline QString program;
  static QString launch() {
    ++launches;
    return ui::startCopy(program);
  }
  static inline int launches = 0;
};

TEST_P(FailedRestart, ShowsTheReasonThenEnds) {
  const FailedStart& c = GetParam();
  program = path(QString::fromUtf8(c.program));
  if (c.contents) writeFile(QString::fromUtf8(c.program), c.contents);
  if (QString::fromUtf8(c.program).startsWith('/')) program = QString::fromUtf8(c.program);
  launches = 0;
  ui::setRestartHook(launch);
  const std::uint32_t faded = perfectGame(242);
  clickLink(faded + 600, resultWin->againLink);
  clock.runTo(faded + 3000);

  EXPECT_EQ(launches, 1);
  EXPECT_EQ(readFile("lbf.me"), "true") << "the level is kept for a start by hand";
  EXPECT_TRUE(ui::terminating());
  EXPECT_FALSE(resultWin->isVisible());
  if (!c.reason) {
    EXPECT_TRUE(boxes.empty());
    return;
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Новая игра не запустилась: ")))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8(c.reason))) << boxes[0].text.toStdString();
  EXPECT_GE(boxes[0].at, faded + 600 + rules::kFoundPauseMs) << "once the board has gone, as the copy was to start";
  EXPECT_LE(testing_support::offCentre(boxes[0].geometry), 1) << "on the screen's centre, no board left";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FailedRestart,
    ::testing::Values(FailedStart{"removed", "timpa", nullptr, "timpa не найден"},
                      FailedStart{"not_executable", "timpa", "not a program", "timpa нельзя запустить"},
                      FailedStart{"a_folder", "/", nullptr, "файл / нельзя запустить"},
                      FailedStart{"started", "/bin/true", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<FailedStart>& p) { return std::string(p.param.label); });

TEST_F(Result, ShowsTimeTurnsVerdictAndPointsThenContinueAfterTheFade) {
  const std::uint32_t faded = perfectGame(125);
  // The level was read at start; from now on the file shows what the link writes.
  clock.at(kPlay + 100, [&] { writeFile("lbf.me", "true"); });
  QString time, turns, verdict, linkDuringFade;
  int alphaWhenFilled = -1;
  bool boardsOwn = false;
  QPoint offCentre;
  clock.at(shownAt + 5, [&] {
    boardsOwn = resultWin->isWindow() && resultWin->windowHandle()->transientParent() == boardWin->windowHandle();
    offCentre = resultWin->geometry().center() - boardWin->geometry().center();
    time = resultWin->timeLabel->text();
    turns = resultWin->turnsLabel->text();
    verdict = resultWin->verdictLabel->text();
    alphaWhenFilled = resultWin->alpha;
  });
  clock.at(faded - 15, [&] { linkDuringFade = resultWin->againLink->text(); });
  clickLink(faded + 500, resultWin->quitLink);
  clock.runUntil([&] { return boardClosed(); });

  EXPECT_EQ(time, QStringLiteral("Затрачено времени: 2 : 5"));
  EXPECT_EQ(turns, QStringLiteral("Сделано ходов : 36"));
  EXPECT_EQ(verdict, QStringLiteral("Результат: Отлично\nНачислено очков: 120"));
  EXPECT_LT(alphaWhenFilled, 20) << "the texts are in place before the window shows";
  EXPECT_EQ(linkDuringFade, QStringLiteral("Сыграть еще"));
  EXPECT_TRUE(boardsOwn) << "a window of its own would be a second taskbar entry";
  EXPECT_LE(std::max(std::abs(offCentre.x()), std::abs(offCentre.y())), 1) << "on the board's centre";
  EXPECT_EQ(readFile("lbf.me"), "false");
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(showings, 1);
  EXPECT_EQ(audio.effects.back(), "kare");
}

TEST_F(Result, QuitDuringTheFadeInFadesOutFromWhereItIs) {
  writeFile("lbf.me", "true");
  perfectGame(30);
  int alphaAtClick = -1, alphaAfterFirstStep = -1;
  clock.at(shownAt + 203, [&] { alphaAtClick = resultWin->alpha; });
  clickLink(shownAt + 205, resultWin->quitLink);
  clock.at(shownAt + 208, [&] { alphaAfterFirstStep = resultWin->alpha; });
  clock.runUntil([&] { return boardClosed(); });

  EXPECT_GT(alphaAtClick, 0);
  EXPECT_LT(alphaAtClick, 255);
  EXPECT_EQ(alphaAfterFirstStep, (alphaAtClick - 5 + 256) % 256);
  EXPECT_EQ(readFile("lbf.me"), "false");
}

// Pure black in the result's background is see-through like the outline's
// key colour; a colour one step from black is not.
TEST_F(Result, PureBlackInTheBackgroundIsCutOut) {
  QImage back(396, 216, QImage::Format_RGB32);
  back.fill(qRgb(90, 90, 90));
  QPainter painter(&back);
  painter.fillRect(0, 204, 12, 12, QColor(255, 0, 255));  // the key, around (5, h - 5)
  painter.fillRect(200, 100, 20, 10, QColor(0, 0, 0));
  painter.fillRect(240, 100, 20, 10, QColor(0, 0, 1));
  painter.end();
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(back.save(&buffer, "BMP"));
  testing_support::rewritePack(path("blq.dll"), path("blq.dll.new"), {}, {{"BITMAP/backfon2", bmp}});
  QFile::remove(path("blq.dll"));
  QFile::rename(path("blq.dll.new"), path("blq.dll"));
  start();

  const QRegion shape = resultWin->mask();
  EXPECT_TRUE(shape.contains(QPoint(50, 50)));
  EXPECT_FALSE(shape.contains(QPoint(2, 213))) << "the key colour";
  EXPECT_FALSE(shape.contains(QPoint(205, 105))) << "pure black";
  EXPECT_TRUE(shape.contains(QPoint(245, 105))) << "next to black";
}

TEST_F(Result, LinksTurnRedUnderThePointer) {
  const std::uint32_t faded = perfectGame(60);
  QColor over, away;
  clock.at(faded + 100, [&] {
    QTest::mouseMove(resultWin->windowHandle(), resultWin->quitLink->geometry().center());
  });
  clock.at(faded + 200, [&] {
    over = resultWin->quitLink->palette().color(QPalette::WindowText);
    QTest::mouseMove(resultWin->windowHandle(), resultWin->againLink->geometry().center());
  });
  clock.at(faded + 300, [&] {
    away = resultWin->quitLink->palette().color(QPalette::WindowText);
    resultWin->close();
  });
  clock.runTo(faded + 2000);
  EXPECT_EQ(over, QColor(255, 0, 0));
  EXPECT_EQ(away, QColor(255, 255, 0));
  EXPECT_EQ(resultWin->againLink->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// Closed by the window system after the time limit: nothing is written, the
// unfound tiles stay in play, and an 18th pair shows the result again.
TEST_F(Result, ClosedAfterTheLimitPlayGoesOnToASecondShowing) {
  writeFile("lbf.me", "true");
  start();
  board::showResult = [this] {
    ++showings;
    result::showModally();
  };
  const std::uint32_t limit = kPlay + 3600 * 1000;
  clock.at(limit + 2000, [&] { resultWin->close(); });
  const std::uint32_t end = limit + 3000 + 18 * 1300;
  clock.at(kPlay, [&] {
    const auto pairs = testing_support::pairsOnBoard();
    for (int k = 1; k <= 18; ++k) {
      pressTile(limit + 3000 + 1300 * (k - 1), pairs[k].first);
      pressTile(limit + 3200 + 1300 * (k - 1), pairs[k].second);
    }
  });
  clock.at(end + 1000, [&] { resultWin->close(); });
  clock.runTo(end + 2000);

  EXPECT_EQ(showings, 2);
  EXPECT_EQ(board::turn.pairs, 18);
  EXPECT_EQ(readFile("lbf.me"), "true");
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(resultWin->timeLabel->text(), QStringLiteral("Затрачено времени: 60 : 0"));
  EXPECT_FALSE(boardClosed());
}

}  // namespace
