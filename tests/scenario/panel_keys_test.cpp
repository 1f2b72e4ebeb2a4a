// A box or the rules drawn as a part of the board's surface (Wayland, and X
// where the window manager tells no frames) keep every key from the board:
// it reaches the box or the rules, or no one. No key ends the game, moves
// the ring or turns a tile, whether it comes where the keys go or to the
// board behind.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "board/game.h"
#include "board/turning.h"
#include "ruleswindow/window.h"
#include "scenario/keyboard.h"
#include "ui/surface.h"

namespace {

using testing_support::kPlay;

enum class Holder { aboutBox, rules };

struct KeyCase {
  const char* name;
  Qt::Key key;
};

class OverTheBoard : public testing_support::Keyboard,
                     public ::testing::WithParamInterface<std::tuple<Holder, KeyCase>> {
 protected:
  OverTheBoard() { ui::chooseWay(ui::Way::wayland); }
  ~OverTheBoard() override { ui::chooseWay(ui::Way::plainX11); }

  // What holds the board's input now, drawn on it: the box or the rules.
  QWidget* held() const {
    for (auto* box : boardWin->findChildren<QMessageBox*>())
      if (box->isVisible()) return box;
    // The rules window has no meta-object of its own to find it by.
    for (auto* w : boardWin->findChildren<QWidget*>())
      if (dynamic_cast<ruleswindow::RulesWindow*>(w) && w->isVisible()) return w;
    return nullptr;
  }
  void dismiss() const {
    QWidget* w = held();
    if (auto* box = qobject_cast<QMessageBox*>(w))
      box->button(QMessageBox::Ok)->click();
    else if (w)
      w->close();
  }
};

TEST_P(OverTheBoard, NoKeyReachesTheBoard) {
  const auto& [holder, c] = GetParam();
  writeFile("lbf.me", "true");
  startAndPlay();
  ASSERT_TRUE(ready());
  const std::uint32_t t = clock.now() + 500;
  keys(t, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down});  // the ring on tile 11
  if (holder == Holder::aboutBox)
    clickLink(t + 100, boardWin->versionLabel);
  else
    keyAt(t + 100, Qt::Key_F1);
  bool shownOnTheBoard = false;
  clock.at(t + 200, [&] {
    const QWidget* w = held();
    shownOnTheBoard = w && !w->isWindow();
  });
  keyAt(t + 300, c.key);  // where the keys go: into the board's surface
  clock.at(t + 400, [this, key = c.key] {
    if (held()) QTest::keyClick(boardWin.get(), key);  // and on the board itself
  });
  clock.at(t + 500, [this] { dismiss(); });
  int ringedAfter = -2;
  // Seen as plain X draws the board: there no cut-out pixel is painted.
  clock.at(t + 600, [&] {
    ui::chooseWay(ui::Way::plainX11);
    ringedAfter = ringed();
  });
  clock.runTo(t + 700);

  ASSERT_TRUE(shownOnTheBoard);
  EXPECT_FALSE(boardClosed()) << "the game did not end";
  EXPECT_EQ(board::state.escHandled, 0);
  EXPECT_EQ(readFile("lbf.me"), "true") << "nothing was written";
  EXPECT_EQ(board::turn.moves, 0) << "no tile turned";
  EXPECT_EQ(ringedAfter, 11) << "the ring stayed where it was";
  EXPECT_EQ(held(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    KeysByHolder, OverTheBoard,
    ::testing::Combine(::testing::Values(Holder::aboutBox, Holder::rules),
                       ::testing::Values(KeyCase{"Esc", Qt::Key_Escape}, KeyCase{"Left", Qt::Key_Left},
                                         KeyCase{"Right", Qt::Key_Right}, KeyCase{"Up", Qt::Key_Up},
                                         KeyCase{"Down", Qt::Key_Down}, KeyCase{"Home", Qt::Key_Home},
                                         KeyCase{"End", Qt::Key_End}, KeyCase{"Space", Qt::Key_Space},
                                         KeyCase{"Return", Qt::Key_Return}, KeyCase{"Enter", Qt::Key_Enter},
                                         KeyCase{"Tab", Qt::Key_Tab}, KeyCase{"F1", Qt::Key_F1})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Holder::aboutBox ? "about_box_" : "rules_") +
             std::get<1>(info.param).name;
    });

}  // namespace
