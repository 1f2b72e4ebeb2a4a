// A double click on a result link is one click: the link is followed once,
// however fast the player's finger.
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include "board/game.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;

struct LinkCase {
  int label;  // 4 "Выход", 5 the second link
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << "Label" << c.label; }

class DoubleClickedLink : public GameTest, public ::testing::WithParamInterface<LinkCase> {
 protected:
  // The two presses of a double click `gap` ms apart on `link`, stamped so
  // that the window system makes the second one a double click.
  void doubleClickLink(std::uint32_t t, std::uint32_t gap, ui::Label* link) {
    ASSERT_LT(gap, static_cast<std::uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    auto firstStamp = std::make_shared<int>(0);
    const auto at = [link] {
      return std::pair(link->window()->windowHandle(), link->mapTo(link->window(), link->rect().center()));
    };
    clock.at(t, [at, firstStamp] {
      const auto [w, p] = at();
      QTest::mouseMove(w, p);
      QTest::mousePress(w, Qt::LeftButton, {}, p);
      *firstStamp = QTest::lastMouseTimestamp;
    });
    clock.at(t + 15, [at] {
      const auto [w, p] = at();
      QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    });
    clock.at(t + gap, [at, firstStamp, gap] {
      const auto [w, p] = at();
      QTest::lastMouseTimestamp = *firstStamp + static_cast<int>(gap) - 1;
      QTest::mousePress(w, Qt::LeftButton, {}, p);
    });
    clock.at(t + gap + 15, [at] {
      const auto [w, p] = at();
      QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    });
  }
};

TEST_P(DoubleClickedLink, IsFollowedOnce) {
  writeFile("lbf.me", "false");
  start();
  board::showResult = [] { result::showModally(); };
  const std::uint32_t last = kPlay + 200000;
  playAllPairs(kPlay, kPlay + 500, last, last + 200);
  const std::uint32_t faded = last + 200 + 90 + 180 + 510;
  ui::Label* link = GetParam().label == 4 ? resultWin->quitLink : resultWin->againLink;
  doubleClickLink(faded + 500, 120, link);
  // The result window's alpha, every few milliseconds from the click on.
  std::vector<int> alphas;
  for (std::uint32_t t = faded + 500; t < faded + 2500; t += 5)
    clock.at(t, [&] { alphas.push_back(resultWin->alpha); });
  clock.runTo(faded + 3000);

  if (GetParam().label == 4) {
    EXPECT_TRUE(boardClosed());
    for (std::size_t i = 1; i < alphas.size(); ++i)
      ASSERT_LE(alphas[i], alphas[i - 1]) << "the window came back at step " << i;
    EXPECT_EQ(readFile("lbf.me"), "false");
  } else {
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(readFile("lbf.me"), "true");
  }
  EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Links, DoubleClickedLink, ::testing::Values(LinkCase{4}, LinkCase{5}),
                         [](const auto& p) { return "Label" + std::to_string(p.param.label); });

}  // namespace
