// The rules window: all of its text inside it, and counts said as Russian
// says them after a number.
#include <gtest/gtest.h>

#include "ruleswindow/text.h"
#include "ruleswindow/window.h"

namespace {

TEST(RulesWindow, AllOfTheTextFitsInsideTheFrame) {
  ruleswindow::RulesWindow window;
  EXPECT_GT(window.textBottom(), window.height() / 2) << "the rules are laid out at all";
  EXPECT_LE(window.textBottom(), window.height() - 8) << "the last line is cut by the frame";
}

TEST(RulesText, CountsTakeTheFormTheirNumberAsks) {
  const std::pair<int, const char*> cases[] = {
      {1, "1 секунду"},   {3, "3 секунды"},   {5, "5 секунд"},   {11, "11 секунд"},
      {12, "12 секунд"},  {21, "21 секунду"}, {22, "22 секунды"}, {60, "60 секунд"},
      {111, "111 секунд"}, {0, "0 секунд"}};
  for (const auto& [n, said] : cases)
    EXPECT_EQ(ruleswindow::counted(n, "секунду", "секунды", "секунд").toStdString(), said);
}

}  // namespace
