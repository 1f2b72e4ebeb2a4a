// The game played from the keyboard through the real windows: the ring the
// arrows move, a turn by Space or Enter against the same turn by a press,
// the times the keys do nothing, and the result window's links.
#include <QTest>
#include <sstream>

#include "board/deck.h"
#include "board/game.h"
#include "board/turning.h"
#include "scenario/keyboard.h"
#include "support/game.h"

using testing_support::GameTest;
using testing_support::Keyboard;

namespace {

using testing_support::kPlay;
const QColor kLink(255, 255, 0), kHover(255, 0, 0);

class Playing : public Keyboard {
 protected:
  void SetUp() override {
    startAndPlay();
    ASSERT_TRUE(ready());
    pairs = testing_support::pairsOnBoard();
  }
  std::vector<std::pair<int, int>> pairs;
};

// One walk over the board: each step's keys, then where the ring is seen.
TEST_F(Playing, TheArrowsMoveTheRingAndStopAtTheEdges) {
  const struct {
    bool pressFirst;  // a mouse press in a gap before the keys
    std::vector<Qt::Key> keys;
    int ringed;
    const char* why;
  } steps[] = {
      {false, {}, 0, "no ring before a key"},
      {false, {Qt::Key_A, Qt::Key_Tab, Qt::Key_Space}, 0, "other keys show none"},
      {false, {Qt::Key_Right}, 1, "the first arrow shows it on tile 1"},
      {false, {Qt::Key_Right}, 2, "then moves it"},
      {false, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, 1, "stopping at the left edge"},
      {false, {Qt::Key_Up}, 1, "and the top"},
      {false, {Qt::Key_End}, 9, "End: the row's last tile"},
      {false, {Qt::Key_Right}, 9, "the right edge"},
      {false, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 36, "the bottom edge"},
      {false, {Qt::Key_Home}, 28, "Home: the row's first tile"},
      {false, {Qt::Key_Up}, 19, "up a row"},
      {true, {}, 0, "a mouse press hides it"},
      {false, {Qt::Key_Down}, 19, "the next arrow shows it where it was"},
      {true, {Qt::Key_End}, 27, "End shows it at the row's end"},
  };
  std::uint32_t t = kPlay + 500;
  std::vector<int> seen;
  for (const auto& step : steps) {
    if (step.pressFirst) pressGap(t);
    keys(t + 40, step.keys);
    clock.at(t + 80, [&] { seen.push_back(ringed()); });
    t += 100;
  }
  clock.runTo(t);

  ASSERT_EQ(seen.size(), std::size(steps));
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], steps[i].ringed) << "step " << i << ": " << steps[i].why;
  EXPECT_EQ(board::turn.moves, 0) << "moving the ring turns nothing";
}

// The ring on each level's board: round the tile, never on it, standing out
// from the felt, and gone without a trace after a mouse press.
class Ring : public Keyboard, public ::testing::WithParamInterface<const char*> {};

TEST_P(Ring, LiesRoundTheTileStandsOutAndLeavesNoTrace) {
  writeFile("lbf.me", GetParam());
  startAndPlay();
  ASSERT_TRUE(ready());
  const std::uint32_t t = kPlay + 500;
  QImage before, with, after;
  clock.at(t, [&] { before = shot(); });
  ringTo(t + 10, 20);
  clock.at(t + 50, [&] { with = shot(); });
  pressGap(t + 100);
  clock.at(t + 200, [&] { after = shot(); });
  clock.runTo(t + 300);

  const QRect near = board::layoutRect(20).adjusted(-8, -8, 8, 8);
  int changedOnTiles = 0, changedFarAway = 0, standingOut = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) {
      const QRgb was = before.pixel(x, y), is = with.pixel(x, y);
      if (was == is) continue;
      if (onTile(x, y)) ++changedOnTiles;
      if (!near.contains(x, y)) ++changedFarAway;
      if (std::abs(qGray(is) - qGray(was)) >= 80) ++standingOut;
    }
  EXPECT_EQ(changedOnTiles, 0) << "no tile's pixels change";
  EXPECT_EQ(changedFarAway, 0);
  // The ring's bright band is three pixels wide all round the tile.
  EXPECT_GT(standingOut, 3 * 2 * (73 + 121)) << "a ring that stands out from the felt";
  EXPECT_TRUE(after == before) << "a mouse press leaves the board as a mouse game draws it";
}

INSTANTIATE_TEST_SUITE_P(Levels, Ring, ::testing::Values("false", "true"));

// Where a click does nothing, the keys do nothing on the board: no turn,
// and the ring neither shows nor moves.
enum class Gate { Preview, Box, ResultWindow, HiddenRing };

void PrintTo(Gate g, std::ostream* os) {
  const char* names[] = {"the preview", "a box", "the result window", "a hidden ring"};
  *os << names[static_cast<int>(g)];
}

class Ignored : public Keyboard, public ::testing::WithParamInterface<Gate> {};

TEST_P(Ignored, KeysDoNothingOnTheBoard) {
  std::vector<Qt::Key> tried{Qt::Key_Down, Qt::Key_Right, Qt::Key_End, Qt::Key_Space, Qt::Key_Return};
  std::uint32_t during = kPlay + 700, after = kPlay + 2000;
  switch (GetParam()) {
    case Gate::Preview:
      start();
      during = 5000;
      after = kPlay + 500;
      break;
    case Gate::Box:
      answerAfterMs = 1000;
      startAndPlay();
      clickLink(kPlay + 500, boardWin->versionLabel);
      break;
    case Gate::ResultWindow: {
      startAndPlay();
      board::showResult = [] { result::showModally(); };
      const std::uint32_t limit = kPlay + 3600 * 1000;  // the time limit ends the game
      during = limit + 1000;
      clock.at(limit + 2000, [this] { resultWin->close(); });
      after = limit + 2500;
      break;
    }
    case Gate::HiddenRing:
      startAndPlay();
      keyAt(kPlay + 500, Qt::Key_Right);
      pressGap(kPlay + 600);
      tried = {Qt::Key_Space, Qt::Key_Return};
      break;
  }
  keys(during, tried);
  int ringedMeanwhile = -2, ringedNext = -2, moves = -1;
  clock.at(during + 50, [&] { ringedMeanwhile = ringed(); });
  clock.at(after, [&] { moves = board::turn.moves; });
  keyAt(after + 10, Qt::Key_Right);
  clock.at(after + 50, [&] { ringedNext = ringed(); });
  clock.runTo(after + 100);

  EXPECT_EQ(ringedMeanwhile, 0);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(ringedNext, 1) << "the next arrow shows the ring where it was";
}

INSTANTIATE_TEST_SUITE_P(Gates, Ignored,
                         ::testing::Values(Gate::Preview, Gate::Box, Gate::ResultWindow, Gate::HiddenRing));

// A turn by the keys against the same turn by presses in the same game:
// presses on pairs 1 … 3, keys on pairs 4 … 6, each watched every
// millisecond from its first input.
struct Press {
  std::uint32_t at;
  int role;  // 0 and 1: one pair's tiles; 2 and 3: tiles of two more pairs
  bool held = false;  // a repeat of the turning key still held down
};

struct MatchCase {
  const char* name;
  Qt::Key turnKey;
  std::vector<Press> presses;
  std::vector<Press> keys;  // when they differ from the presses
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class KeyTurn : public Playing, public ::testing::WithParamInterface<MatchCase> {
 protected:
  int tileOf(int role, int pair) const {
    return role == 0 ? pairs[pair].first : role == 1 ? pairs[pair].second : pairs[pair + role - 1].first;
  }
  // What a player could see or hear each millisecond, counted from `t`.
  std::vector<std::string> watch(std::uint32_t t, int pair) {
    auto trace = std::make_shared<std::vector<std::string>>();
    const int moves = board::turn.moves, found = board::turn.pairs;
    const std::size_t sounds = audio.effects.size();
    for (std::uint32_t ms = 0; ms < 3500; ++ms) {
      // Whatever else falls due in this millisecond goes first, in both runs
      // alike (a press's release does): the look comes at its end.
      clock.at(t + ms, [] {});
      clock.at(t + ms, [=, this] {
        std::ostringstream line;
        line << board::turn.openTurns << ' ' << board::turn.moves - moves << ' ' << board::turn.pairs - found
             << ' ' << audio.effects.size() - sounds;
        if (audio.effects.size() > sounds) line << ':' << audio.effects.back();
        for (int role = 0; role < 4; ++role) {
          const int n = tileOf(role, pair);
          const board::Tile& tile = boardWin->tiles[n];
          const QRect home = board::layoutRect(n);
          const auto id = tile.picture.id();
          line << " | " << tile.left - home.left() << ',' << tile.top - home.top() << ',' << tile.width << ','
               << tile.height << (id == board::deck.back.id()                       ? 'b'
                                  : id == board::face(board::deck.cards[n]).id() ? 'f'
                                                                                 : '?')
               << tile.enabled;
        }
        trace->push_back(line.str());
      });
    }
    clock.runTo(t + 3600);
    return *trace;
  }
};

TEST_P(KeyTurn, MatchesAPressStepForStep) {
  const MatchCase& c = GetParam();
  const std::uint32_t byMouse = kPlay + 1000, byKeys = byMouse + 6000;
  for (const Press& p : c.presses) pressTile(byMouse + p.at, tileOf(p.role, 1));
  for (const Press& p : c.keys.empty() ? c.presses : c.keys) {
    if (p.held) {
      heldSpace(byKeys + p.at);
      continue;
    }
    ringTo(byKeys + p.at - 5, tileOf(p.role, 4));
    keyAt(byKeys + p.at, c.turnKey);
  }
  clock.runTo(byMouse - 10);
  const auto pressed = watch(byMouse, 1);
  clock.runTo(byKeys - 10);
  const auto keyed = watch(byKeys, 4);

  ASSERT_EQ(pressed.size(), keyed.size());
  std::size_t ms = 0;
  while (ms < pressed.size() && pressed[ms] == keyed[ms]) ++ms;
  EXPECT_EQ(ms, pressed.size()) << "first difference at " << ms << " ms:\n  pressed " << pressed[ms]
                                << "\n  keys    " << keyed[ms];
  EXPECT_GT(board::turn.moves, 1) << "both runs turned tiles";
}

std::vector<Press> heldFor2500ms() {
  std::vector<Press> p{{0, 0}};
  for (std::uint32_t t = 33; t < 2500; t += 33) p.push_back({t, 0, true});
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, KeyTurn,
    ::testing::Values(
        MatchCase{"a lone tile", Qt::Key_Space, {{0, 0}}, {}},
        MatchCase{"two different tiles", Qt::Key_Return, {{0, 0}, {300, 2}}, {}},
        MatchCase{"a pair", Qt::Key_Enter, {{0, 0}, {300, 1}}, {}},
        MatchCase{"the same tile again while it turns", Qt::Key_Space, {{0, 0}, {40, 0}}, {}},
        MatchCase{"the same tile again face up", Qt::Key_Return, {{0, 0}, {200, 0}}, {}},
        MatchCase{"a third tile while two are open", Qt::Key_Space, {{0, 0}, {300, 2}, {600, 3}}, {}},
        MatchCase{"a second tile after the wait", Qt::Key_Space, {{0, 0}, {1300, 2}}, {}},
        MatchCase{"a found pair pressed again", Qt::Key_Return, {{0, 0}, {300, 1}, {2000, 0}, {2100, 1}}, {}},
        MatchCase{"a tile after an early match", Qt::Key_Space, {{0, 0}, {100, 1}, {800, 2}}, {}},
        MatchCase{"a held key against a double press", Qt::Key_Space, {{0, 0}, {40, 0}}, heldFor2500ms()}),
    [](const auto& test) {
      std::string name = test.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace

namespace {

// A perfect first-level game played by the keys alone, then the result
// window's links by the keys.
class Links : public Keyboard {
 protected:
  // Returns when the result window has faded in.
  std::uint32_t perfectGameByKeys() {
    start();
    board::showResult = [] { result::showModally(); };
    std::uint32_t t = kPlay + 500;
    clock.at(kPlay, [this, t]() mutable {  // the deal is known once the preview is over
      const auto pairs = testing_support::pairsOnBoard();
      for (int k = 1; k <= 18; ++k, t += 1300) {
        ringTo(t - 5, pairs[k].first);
        keyAt(t, Qt::Key_Space);
        ringTo(t + 195, pairs[k].second);
        keyAt(t + 200, Qt::Key_Return);
      }
    });
    // The last pair: its second tile turns up in 90 ms and pulses for 180.
    const std::uint32_t shown = t + 17 * 1300 + 200 + 90 + 180;
    clock.at(shown + 1, [this] { shownAfterMoves = board::turn.moves; });
    return shown + 510;
  }
  QColor colour(const ui::Label* link) const { return link->palette().color(QPalette::WindowText); }
  void keysToResult(std::uint32_t t, const std::vector<Qt::Key>& list) {
    for (Qt::Key key : list) {
      clock.at(t, [this, key] { QTest::keyClick(resultWin->windowHandle(), key); });
      t += 10;
    }
  }

  // The pointer comes into the result window away from the links, as a
  // player's does: the window is entered before any link is.
  void pointerIntoTheResult(std::uint32_t t) {
    clock.at(t, [this] { QTest::mouseMove(resultWin->windowHandle(), resultWin->timeLabel->geometry().center()); });
  }

  int shownAfterMoves = -1;
};

struct LinkCase {
  const char* name;
  std::vector<Qt::Key> keys;
  int lit;      // 4: "Выход", 5: the second link, 0: neither
  int follows;  // the link Enter followed, or 0
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkKeys : public Links, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkKeys, ChooseAndFollowALink) {
  const LinkCase& c = GetParam();
  const std::uint32_t faded = perfectGameByKeys();
  QColor exit, again;
  keysToResult(faded + 100, c.keys);
  clock.at(faded + 100 + 10 * static_cast<std::uint32_t>(c.keys.size()), [&] {
    exit = colour(resultWin->quitLink);
    again = colour(resultWin->againLink);
  });
  bool stillUp = false;
  clock.at(faded + 900, [&] { stillUp = resultWin->isVisible() && restarts() == 0 && !boardClosed(); });
  if (!c.follows) clickLink(faded + 1000, resultWin->quitLink);
  clock.runTo(faded + 3000);

  EXPECT_EQ(shownAfterMoves, 36) << "the whole game played by the keys";
  EXPECT_EQ(resultWin->againLink->text(), QStringLiteral("Продолжить"));
  EXPECT_EQ(exit, c.lit == 4 ? kHover : kLink);
  EXPECT_EQ(again, c.lit == 5 ? kHover : kLink);
  EXPECT_EQ(stillUp, c.follows == 0);
  if (c.follows == 5) {
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(readFile("lbf.me"), "true");
  } else {
    EXPECT_EQ(restarts(), 0);
    EXPECT_TRUE(boardClosed());
    EXPECT_EQ(readFile("lbf.me"), "false");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LinkKeys,
    ::testing::Values(LinkCase{"none before a key", {}, 0, 0},
                      LinkCase{"Left", {Qt::Key_Left}, 4, 0},
                      LinkCase{"Right", {Qt::Key_Right}, 5, 0},
                      LinkCase{"Tab first", {Qt::Key_Tab}, 4, 0},
                      LinkCase{"Right Tab", {Qt::Key_Right, Qt::Key_Tab}, 4, 0},
                      LinkCase{"Left Tab", {Qt::Key_Left, Qt::Key_Tab}, 5, 0},
                      LinkCase{"Enter with none", {Qt::Key_Return, Qt::Key_Space}, 0, 0},
                      LinkCase{"Left Enter", {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}, 4, 4},
                      LinkCase{"Right Enter", {Qt::Key_Right, Qt::Key_Enter}, 5, 5},
                      LinkCase{"Tab Tab Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 5, 5}),
    [](const auto& test) {
      std::string name = test.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// The mouse and the keys in turn: one link lit at a time, the one chosen
// last, and Enter follows it. The pointer passing over a link leaves what
// the keys had chosen.
enum Step { hoverQuit, hoverAgain, away, left, right, tab };

struct MixedCase {
  const char* name;
  std::vector<Step> steps;
  int lit;  // 4: "Выход", 5: the second link, 0: neither; Enter follows it
};

void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.name; }

class MouseAndKeys : public Links, public ::testing::WithParamInterface<MixedCase> {};

TEST_P(MouseAndKeys, OneLinkIsLitAndEnterFollowsIt) {
  const MixedCase& c = GetParam();
  const std::uint32_t faded = perfectGameByKeys();
  pointerIntoTheResult(faded + 50);
  std::uint32_t t = faded + 100;
  for (Step step : c.steps) {
    clock.at(t, [this, step] {
      QWindow* w = resultWin->windowHandle();
      switch (step) {
        case hoverQuit: return QTest::mouseMove(w, resultWin->quitLink->geometry().center());
        case hoverAgain: return QTest::mouseMove(w, resultWin->againLink->geometry().center());
        case away: return QTest::mouseMove(w, resultWin->timeLabel->geometry().center());
        case left: return QTest::keyClick(w, Qt::Key_Left);
        case right: return QTest::keyClick(w, Qt::Key_Right);
        case tab: return QTest::keyClick(w, Qt::Key_Tab);
      }
    });
    t += 50;
  }
  QColor exit, again;
  clock.at(t, [&] {
    exit = colour(resultWin->quitLink);
    again = colour(resultWin->againLink);
  });
  clock.at(t + 50, [this] { QTest::keyClick(resultWin->windowHandle(), Qt::Key_Return); });
  bool stillUp = false;
  clock.at(t + 900, [&] { stillUp = resultWin->isVisible() && restarts() == 0 && !boardClosed(); });
  if (!c.lit) clickLink(t + 1000, resultWin->quitLink);
  clock.runTo(t + 3000);

  EXPECT_EQ(exit, c.lit == 4 ? kHover : kLink);
  EXPECT_EQ(again, c.lit == 5 ? kHover : kLink);
  EXPECT_EQ(stillUp, c.lit == 0) << "Enter with no link lit does nothing";
  EXPECT_EQ(restarts(), c.lit == 5 ? 1 : 0);
  if (c.lit == 4) EXPECT_EQ(readFile("lbf.me"), "false");
  if (c.lit == 5) EXPECT_EQ(readFile("lbf.me"), "true");
}

INSTANTIATE_TEST_SUITE_P(
    Mixed, MouseAndKeys,
    ::testing::Values(MixedCase{"pointer_on_quit_then_Right", {hoverQuit, right}, 5},
                      MixedCase{"Right_then_pointer_on_quit", {right, hoverQuit}, 4},
                      MixedCase{"pointer_on_quit_Right_pointer_leaves", {hoverQuit, right, away}, 5},
                      MixedCase{"Right_pointer_on_quit_and_away", {right, hoverQuit, away}, 5},
                      MixedCase{"pointer_on_quit_and_away", {hoverQuit, away}, 0},
                      MixedCase{"pointer_on_quit_alone", {hoverQuit}, 4},
                      MixedCase{"pointer_on_quit_then_Tab", {hoverQuit, tab}, 5},
                      MixedCase{"Left_pointer_on_second_then_Tab", {left, hoverAgain, tab}, 4},
                      MixedCase{"Left_pointer_from_quit_to_second", {left, hoverQuit, hoverAgain}, 5}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Links, AChosenLinkStaysLitWhenThePointerComesAndGoes) {
  const std::uint32_t faded = perfectGameByKeys();
  pointerIntoTheResult(faded + 50);
  keysToResult(faded + 100, {Qt::Key_Left});
  // The pointer over "Выход", away, over the second link, away.
  const ui::Label* const stops[] = {resultWin->quitLink, resultWin->timeLabel, resultWin->againLink, resultWin->timeLabel};
  std::vector<std::pair<QColor, QColor>> seen;
  for (std::uint32_t i = 0; i < 4; ++i) {
    clock.at(faded + 200 + 100 * i, [this, link = stops[i]] {
      QTest::mouseMove(resultWin->windowHandle(), link->geometry().center());
    });
    clock.at(faded + 250 + 100 * i, [&] { seen.emplace_back(colour(resultWin->quitLink), colour(resultWin->againLink)); });
  }
  clickLink(faded + 700, resultWin->quitLink);
  clock.runTo(faded + 3000);

  using Lit = std::pair<QColor, QColor>;
  EXPECT_EQ(seen, (std::vector<Lit>{{kHover, kLink}, {kHover, kLink}, {kLink, kHover}, {kHover, kLink}}))
      << "the chosen link stays lit when the pointer leaves it; the other lights alone under it";
}

}  // namespace
