// The verdict, the speed remark, their joiner and the points, over every
// boundary of the rules.
#include <gtest/gtest.h>

#include "rules/evaluation.h"

namespace {

struct Case {
  int moves, elapsed;
  const char* line;  // rating + joiner + speedNote
  int points;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.moves << " turns in " << c.elapsed << " s"; }

class Evaluation : public ::testing::TestWithParam<Case> {};

TEST_P(Evaluation, GivesVerdictAndPoints) {
  const Case& c = GetParam();
  rules::Evaluation e;
  rules::evaluate(c.moves, c.elapsed, e);
  EXPECT_EQ(rules::verdictLine(e).toStdString(), c.line);
  EXPECT_EQ(e.points, c.points);
}

// Turns at every boundary, each at 120 s (no remark) and at 90 s (with one).
INSTANTIATE_TEST_SUITE_P(
    Turns, Evaluation,
    ::testing::Values(Case{79, 120, "Отлично", 101}, Case{80, 120, "Неясно", 100},
                      Case{81, 120, "Очень хорошо", 100}, Case{94, 120, "Очень хорошо", 93},
                      Case{95, 120, "Неплохо", 93}, Case{109, 120, "Неплохо", 86},
                      Case{110, 120, "Удовлетворительно", 85},
                      Case{129, 120, "Удовлетворительно", 76}, Case{130, 120, "Неясно", 75},
                      Case{131, 120, "Плохо", 75}, Case{180, 120, "Плохо", 50},
                      Case{181, 120, "Очень плохо", 50},
                      Case{80, 90, "Неясно, но подозрительно быстро.", 115},
                      Case{130, 90, "Неясно и подозрительно быстро.", 90}));

INSTANTIATE_TEST_SUITE_P(
    Seconds, Evaluation,
    ::testing::Values(Case{40, 99, "Отлично, но подозрительно быстро.", 131},
                      Case{40, 100, "Отлично", 130}, Case{40, 139, "Отлично", 111},
                      Case{40, 140, "Отлично, но медленно.", 110},
                      Case{40, 200, "Отлично, но медленно.", 80},
                      Case{40, 201, "Отлично, но вы, кажется, заснули!", 80},
                      Case{150, 201, "Плохо и вы, кажется, заснули!", 25}));

// Odd turns and odd seconds: each half is rounded down on its own, which
// leaves a point more than halving their sum.
INSTANTIATE_TEST_SUITE_P(
    Halves, Evaluation,
    ::testing::Values(Case{41, 139, "Отлично", 111},
                      Case{81, 99, "Очень хорошо, но подозрительно быстро.", 111}));

// The worked examples, and scores that would fall below 1.
INSTANTIATE_TEST_SUITE_P(
    Examples, Evaluation,
    ::testing::Values(Case{40, 90, "Отлично, но подозрительно быстро.", 135},
                      Case{40, 120, "Отлично", 120},
                      Case{150, 300, "Плохо и вы, кажется, заснули!", 1},
                      Case{36, 60, "Отлично, но подозрительно быстро.", 152},
                      Case{50, 120, "Отлично", 115},
                      Case{101, 301, "Неплохо, но вы, кажется, заснули!", 1},
                      Case{400, 3600, "Очень плохо и вы, кажется, заснули!", 1}));

// The verdict box: the line and the points, a carriage return between.
TEST(VerdictText, PutsTheLineAndThePointsOnTwoLines) {
  rules::Evaluation e;
  rules::evaluate(150, 300, e);
  EXPECT_EQ(rules::verdictText(e).toStdString(),
            "Результат: Плохо и вы, кажется, заснули!\rНачислено очков: 1");
  e = {};
  rules::evaluate(40, 120, e);
  EXPECT_EQ(rules::verdictText(e).toStdString(), "Результат: Отлично\rНачислено очков: 120");
}

}  // namespace
