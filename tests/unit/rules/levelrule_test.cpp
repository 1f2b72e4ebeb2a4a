// The level rule against the result window's table of links: what each word
// of lbf.me and each score give as the second link's caption and what each
// link writes, and which level a word starts.
#include <gtest/gtest.h>

#include "rules/levelrule.h"

namespace {

// The table of the result window's links, row by row, with the words
// around "false" and "true" that must not pass for them.
TEST(Links, CaptionAndWrittenLevelFollowTheTable) {
  const struct {
    const char* level;  // as read at start
    int points;
    const char* caption;    // of the second link, once faded in
    const char* playAgain;  // written by the second link
  } rows[] = {
      {"false", 200, "Продолжить", "true"},   {"false", 61, "Продолжить", "true"},
      {"false", 60, "Сыграть еще", "true"},   {"false", 59, "Сыграть еще", "false"},
      {"false", 1, "Сыграть еще", "false"},   {"true", 200, "Сыграть еще", "false"},
      {"true", 60, "Сыграть еще", "false"},   {"true", 1, "Сыграть еще", "false"},
      {"True", 61, "Сыграть еще", "true"},    {"later", 60, "Сыграть еще", "true"},
      {"", 60, "Сыграть еще", "true"},        {"false ", 61, "Сыграть еще", "true"},
      {"true ", 59, "Сыграть еще", "false"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << '"' << row.level << "\" with " << row.points << " points");
    EXPECT_EQ(rules::playAgainCaption(row.level, row.points).toStdString(), row.caption);
    EXPECT_STREQ(rules::levelAfterPlayAgain(row.level, row.points), row.playAgain);
  }
  EXPECT_STREQ(rules::levelAfterQuit(), "false") << "«Выход» and Esc always go back";
}

TEST(LevelWords, OnlyExactlyFalseIsTheFirstLevel) {
  const struct {
    const char* word;
    int level;
  } cases[] = {{"false", 1}, {"true", 2}, {"False", 2}, {"FALSE", 2}, {"", 2}, {"false ", 2}, {"falsetto", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::isFirstLevel(c.word), c.level == 1) << c.word;
    EXPECT_EQ(rules::levelNumber(c.word), c.level) << c.word;
  }
  EXPECT_EQ(rules::playAgainStartCaption(), QStringLiteral("Сыграть еще"));
}

}  // namespace
