// The figures the rules window tells are the rule's own: each is read out of
// the text and put to the rule that acts on it.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "rules/evaluation.h"
#include "rules/figures.h"
#include "rules/levelrule.h"
#include "ruleswindow/text.h"

namespace {

// Joins paragraphs and sections with a space, so the last word of one never runs into the first of
// the next and one search covers the whole text.
QString allOfTheText() {
  QString all;
  for (const ruleswindow::Section& s : ruleswindow::rulesText()) all += s.paragraphs.join(QLatin1Char(' ')) + QLatin1Char(' ');
  return all;
}

// The whole number that follows `lead` in the rules; -1 when there is none.
int numberAfter(const char* lead) {
  // The lead is escaped, so its punctuation matches literally, and the digits must follow it at
  // once; the first such place in the text counts.
  const QRegularExpression number(QRegularExpression::escape(QString::fromUtf8(lead)) + QStringLiteral("(\\d+)"));
  const QRegularExpressionMatch m = number.match(allOfTheText());
  // The tests assert the figures above zero before computing with them, so a reworded rule stops
  // there.
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int points(int moves, int seconds) {
  rules::Evaluation e;
  rules::evaluate(moves, seconds, e);
  return e.points;
}

TEST(RulesText, PointsAreTheEvaluations) {
  const int start = numberAfter("Очки: ");
  const int least = numberAfter("но не меньше ");
  ASSERT_GT(start, 0);
  ASSERT_GT(least, 0);
  EXPECT_EQ(points(0, 0), start) << "no turn and no second";
  // 40 / 2 + 100 / 2 = 70.
  EXPECT_EQ(points(40, 100), start - 70) << "less half the turns and half the seconds";
  EXPECT_EQ(points(start * 2 + 100, start * 2), least) << "the least a game gets";
  // From here turns alone bring the score down: with start 500 and least 50, 900 turns cost 450
  // and leave 50, while 898 leave 51.
  EXPECT_EQ(points(start * 2 - 2 * least, 0), least);
  EXPECT_EQ(points(start * 2 - 2 * least - 2, 0), least + 1) << "and not a point more than the rule";
}

TEST(RulesText, TheSecondLevelIsWhereTheLevelRulePutsIt) {
  const int enough = numberAfter("Наберите на первом уровне ");
  const int exactly = numberAfter("а при ровно ");
  ASSERT_GT(enough, 0);
  EXPECT_EQ(exactly, enough);
  const std::string first = rules::kFirstLevel;
  EXPECT_STREQ(rules::levelAfterPlayAgain(first, enough), rules::kSecondLevel);
  EXPECT_STREQ(rules::levelAfterPlayAgain(first, enough - 1), rules::kFirstLevel);
  // At exactly the threshold the next level is already the second, yet the caption changes only
  // one point later.
  EXPECT_EQ(rules::playAgainCaption(first, exactly), QStringLiteral("Сыграть еще"));
  EXPECT_EQ(rules::playAgainCaption(first, exactly + 1), QStringLiteral("Продолжить"));
}

TEST(RulesText, TheClockStopsWhereTheRulesSay) {
  EXPECT_EQ(numberAfter("часы дойдут до "), rules::kLimitMinutes);
}

}  // namespace
