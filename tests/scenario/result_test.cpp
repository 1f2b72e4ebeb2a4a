// The result window at the end of real games: its texts, its links and the
// level they leave for the next run, hover, and the window system's close.
#include <QTest>

#include "board/game.h"
#include "board/turning.h"
#include "support/game.h"
#include "ui/window.h"

using testing_support::GameTest;

namespace {

constexpr std::uint32_t kPlay = 15050;

class Result : public GameTest {
 protected:
  // A perfect game whose last pair is found `seconds` into play; returns the
  // time the result window has finished fading in.
  std::uint32_t perfectGame(std::uint32_t seconds) {
    start();
    board::showResult = [this] {
      ++showings;
      result::ShowModal();
    };
    const std::uint32_t last = kPlay + seconds * 1000 - 100;
    clock.at(kPlay, [this, last] {  // the deal is known once the preview is over
      const auto pairs = testing_support::pairsOnBoard();
      std::uint32_t t = kPlay + 500;
      for (int k = 1; k < 18; ++k, t += 1300) {
        pressTile(t, pairs[k].first);
        pressTile(t + 200, pairs[k].second);
      }
      pressTile(last, pairs[18].first);
      pressTile(last + 200, pairs[18].second);
    });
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
  clock.at(faded + 500, [&] { caption = form2->Label5->text(); });
  clickLink(faded + 600, form2->Label5);
  clock.runTo(faded + 3000);

  EXPECT_EQ(caption, QString::fromUtf8(c.caption));
  EXPECT_EQ(readFile("lbf.me"), c.written);
  EXPECT_EQ(restarts(), 1);
  EXPECT_TRUE(ui::terminating());
  EXPECT_FALSE(form2->isVisible());
  EXPECT_TRUE(form1->isVisible()) << "the board stays on screen until the process ends";
  EXPECT_EQ(form1->alpha, 255) << "without its closing fade";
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

TEST_F(Result, ShowsTimeTurnsVerdictAndPointsThenContinueAfterTheFade) {
  const std::uint32_t faded = perfectGame(125);
  QString time, turns, verdict, linkDuringFade;
  int alphaWhenFilled = -1;
  clock.at(shownAt + 5, [&] {
    time = form2->Label1->text();
    turns = form2->Label2->text();
    verdict = form2->Label3->text();
    alphaWhenFilled = form2->alpha;
  });
  clock.at(faded - 15, [&] { linkDuringFade = form2->Label5->text(); });
  clickLink(faded + 500, form2->Label4);
  clock.runUntil([&] { return boardClosed(); });

  EXPECT_EQ(time, QStringLiteral("Затрачено времени: 2 : 5"));
  EXPECT_EQ(turns, QStringLiteral("Сделано ходов : 36"));
  EXPECT_EQ(verdict, QStringLiteral("Результат: Отлично\nНачислено очков: 120"));
  EXPECT_LT(alphaWhenFilled, 20) << "the texts are in place before the window shows";
  EXPECT_EQ(linkDuringFade, QStringLiteral("Сыграть еще"));
  EXPECT_EQ(readFile("lbf.me"), "false");
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(showings, 1);
  EXPECT_EQ(audio.effects.back(), "kare");
}

TEST_F(Result, QuitDuringTheFadeInFadesOutFromWhereItIs) {
  writeFile("lbf.me", "true");
  perfectGame(30);
  int alphaAtClick = -1, alphaAfterFirstStep = -1;
  clock.at(shownAt + 203, [&] { alphaAtClick = form2->alpha; });
  clickLink(shownAt + 205, form2->Label4);
  clock.at(shownAt + 208, [&] { alphaAfterFirstStep = form2->alpha; });
  clock.runUntil([&] { return boardClosed(); });

  EXPECT_GT(alphaAtClick, 0);
  EXPECT_LT(alphaAtClick, 255);
  EXPECT_EQ(alphaAfterFirstStep, (alphaAtClick - 5 + 256) % 256);
  EXPECT_EQ(readFile("lbf.me"), "false");
}

TEST_F(Result, LinksTurnRedUnderThePointer) {
  const std::uint32_t faded = perfectGame(60);
  QColor over, away;
  clock.at(faded + 100, [&] {
    QTest::mouseMove(form2->windowHandle(), form2->Label4->geometry().center());
  });
  clock.at(faded + 200, [&] {
    over = form2->Label4->palette().color(QPalette::WindowText);
    QTest::mouseMove(form2->windowHandle(), form2->Label5->geometry().center());
  });
  clock.at(faded + 300, [&] {
    away = form2->Label4->palette().color(QPalette::WindowText);
    form2->close();
  });
  clock.runTo(faded + 2000);
  EXPECT_EQ(over, QColor(255, 0, 0));
  EXPECT_EQ(away, QColor(255, 255, 0));
  EXPECT_EQ(form2->Label5->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// Closed by the window system after the time limit: nothing is written, the
// unfound tiles stay in play, and an 18th pair shows the result again.
TEST_F(Result, ClosedAfterTheLimitPlayGoesOnToASecondShowing) {
  start();
  board::showResult = [this] {
    ++showings;
    result::ShowModal();
  };
  const std::uint32_t limit = kPlay + 3600 * 1000;
  clock.at(limit + 2000, [&] { form2->close(); });
  const std::uint32_t end = limit + 3000 + 18 * 1300;
  clock.at(kPlay, [&] {
    const auto pairs = testing_support::pairsOnBoard();
    for (int k = 1; k <= 18; ++k) {
      pressTile(limit + 3000 + 1300 * (k - 1), pairs[k].first);
      pressTile(limit + 3200 + 1300 * (k - 1), pairs[k].second);
    }
  });
  clock.at(end + 1000, [&] { form2->close(); });
  clock.runTo(end + 2000);

  EXPECT_EQ(showings, 2);
  EXPECT_EQ(board::turn.pairs, 18);
  EXPECT_EQ(readFile("lbf.me"), "false");
  EXPECT_EQ(restarts(), 0);
  EXPECT_EQ(form2->Label1->text(), QStringLiteral("Затрачено времени: 60 : 0"));
  EXPECT_FALSE(boardClosed());
}

}  // namespace
