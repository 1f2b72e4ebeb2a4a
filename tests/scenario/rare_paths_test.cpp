// Paths a game takes seldom: damaged effect sounds in the middle of play,
// the time limit meeting the last pair, and a background that is nothing
// but its key colour.
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <algorithm>

#include "board/game.h"
#include "board/turning.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;
constexpr std::uint32_t kLimit = kPlay + 3600 * 1000;

class RarePath : public GameTest {
 public:
  void TestBody() override {}

  // Counts every showing of the result window.
  void countShowings() {
    board::showResult = [this] {
      ++showings;
      result::showModally();
    };
  }

  // Seventeen pairs found at once; the last one's tiles pressed at `first`
  // and `second`.
  void playPairs(std::uint32_t first, std::uint32_t second) {
    playAllPairs(kPlay, kPlay + 500, first, second);
  }

  void replaceInPack(const std::string& entry, const QByteArray& bytes) {
    testing_support::rewritePack(path("blq.dll"), path("new.dll"), {}, {{entry, bytes}});
    QFile::remove(path("blq.dll"));
    QFile::rename(path("new.dll"), path("blq.dll"));
  }

  int showings = 0;
};

std::size_t played(const std::vector<std::string>& effects, const std::string& name) {
  return static_cast<std::size_t>(std::count(effects.begin(), effects.end(), name));
}

struct DamagedEffect {
  const char* label;
  const char* name;
  bool checksum;  // else the bytes are no RIFF WAVE
};

class DamagedEffects : public ::testing::TestWithParam<DamagedEffect> {};

// A damaged pair or result sound is silence: no box, every pair is found,
// the result window fades in and its links work.
TEST_P(DamagedEffects, AreSilentAndTheGameGoesOn) {
  const DamagedEffect& c = GetParam();
  RarePath game;
  const std::string entry = std::string("WAVE/") + c.name;
  if (c.checksum)
    testing_support::spoilChecksum(game.path("blq.dll"), entry);
  else
    game.replaceInPack(entry, QByteArray("RIFX nonsense"));
  if (::testing::Test::HasFatalFailure()) return;
  game.start();
  game.countShowings();
  const std::uint32_t last = kPlay + 500 + 1300 * 17;
  game.playPairs(last, last + 200);
  const std::uint32_t shown = last + 200 + 90 + 180;
  int alpha = -1;
  game.clock.at(shown + 1000, [&] { alpha = game.resultWin->alpha; });
  game.clickLink(shown + 1500, game.resultWin->quitLink);
  game.clock.runTo(shown + 4000);

  EXPECT_TRUE(game.boxes.empty()) << game.boxes[0].text.toStdString();
  EXPECT_EQ(board::turn.pairs, 18);
  EXPECT_EQ(game.showings, 1);
  EXPECT_EQ(alpha, 255) << "the result window faded in";
  EXPECT_TRUE(game.boardClosed()) << "«Выход» ended the run";
  EXPECT_EQ(game.readFile("lbf.me"), "false");
  EXPECT_EQ(played(game.audio.effects, c.name), 0u);
  const bool checkPair = std::string(c.name) == "strik";
  EXPECT_EQ(played(game.audio.effects, "strik"), checkPair ? 0u : 18u);
  EXPECT_EQ(played(game.audio.effects, "kare"), checkPair ? 1u : 0u);
  EXPECT_EQ(played(game.audio.effects, "rotate"), 36u + 36u + 36u) << "preview and play untouched";
}

INSTANTIATE_TEST_SUITE_P(Sounds, DamagedEffects,
                         ::testing::Values(DamagedEffect{"strik_not_a_wave", "strik", false},
                                           DamagedEffect{"strik_bad_checksum", "strik", true},
                                           DamagedEffect{"kare_not_a_wave", "kare", false},
                                           DamagedEffect{"kare_bad_checksum", "kare", true}),
                         [](const auto& p) { return std::string(p.param.label); });

struct LimitMeetsLastPair {
  const char* label;
  std::uint32_t secondPress;  // the 18th pair's second tile, before the limit
  int link;                   // 4: «Выход», 5: «Сыграть еще»
};

class LimitMeetsTheLastPair : public ::testing::TestWithParam<LimitMeetsLastPair> {};

// The 60-minute tick opens the result while the last pair's second tile is
// still turning up or pulsing; once a link has ended the run, the pair
// found after it must not show the window again.
TEST_P(LimitMeetsTheLastPair, TheResultShowsOnceAndTheRunEnds) {
  const LimitMeetsLastPair& c = GetParam();
  RarePath game;
  game.start();
  game.countShowings();
  game.playPairs(kLimit - 600, kLimit - c.secondPress);
  bool shownAtTheLimit = false;
  game.clock.at(kLimit + 20, [&] { shownAtTheLimit = game.resultWin->isVisible(); });
  game.clickLink(kLimit + 1500, c.link == 4 ? game.resultWin->quitLink : game.resultWin->againLink);
  bool shownAgain = false;
  game.clock.at(kLimit + 4000, [&] {
    shownAgain = game.resultWin->isVisible();
    if (shownAgain) game.resultWin->close();  // else the modal loop waits for ever
  });
  game.clock.runTo(kLimit + 5000);

  EXPECT_TRUE(shownAtTheLimit);
  EXPECT_EQ(board::turn.pairs, 18) << "the interrupted turn ran to its end";
  EXPECT_EQ(game.showings, 1);
  EXPECT_FALSE(shownAgain);
  EXPECT_EQ(game.restarts(), c.link == 5 ? 1 : 0);
  if (c.link == 4) {
    EXPECT_TRUE(game.boardClosed());
    for (const QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, LimitMeetsTheLastPair,
                         ::testing::Values(LimitMeetsLastPair{"turning_up_then_quit", 50, 4},
                                           LimitMeetsLastPair{"turning_up_then_play_again", 50, 5},
                                           LimitMeetsLastPair{"pulsing_then_quit", 190, 4},
                                           LimitMeetsLastPair{"pulsing_then_play_again", 190, 5}),
                         [](const auto& p) { return std::string(p.param.label); });

QByteArray bmpOf(QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

struct PlainBackground {
  const char* label;
  const char* entry;
  QRgb colour;
};

class PlainBackgrounds : public ::testing::TestWithParam<PlainBackground> {};

// Every pixel the key colour (for the result window black is cut too): the
// window keeps its whole rectangle instead of vanishing.
TEST_P(PlainBackgrounds, KeepTheWindowWhole) {
  const PlainBackground& c = GetParam();
  RarePath game;
  const bool board = std::string(c.entry) == "BITMAP/backfon1";
  game.replaceInPack(c.entry, bmpOf(board ? QSize(809, 597) : QSize(396, 216), c.colour));
  if (::testing::Test::HasFatalFailure()) return;
  game.startAndPlay();

  EXPECT_TRUE(game.boxes.empty());
  EXPECT_TRUE(game.ready());
  const QWidget& window = board ? static_cast<QWidget&>(*game.boardWin) : *game.resultWin;
  EXPECT_EQ(window.mask(), QRegion(window.rect()));
}

INSTANTIATE_TEST_SUITE_P(Windows, PlainBackgrounds,
                         ::testing::Values(PlainBackground{"board_grey", "BITMAP/backfon1", qRgb(90, 90, 90)},
                                           PlainBackground{"result_magenta", "BITMAP/backfon2", qRgb(255, 0, 255)},
                                           PlainBackground{"result_black", "BITMAP/backfon2", qRgb(0, 0, 0)}),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
