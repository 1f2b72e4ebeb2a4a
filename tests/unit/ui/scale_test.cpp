// The scale variables Qt would take as given, made sane before it starts.
#include <gtest/gtest.h>

#include <map>

#include "ui/scale.h"

namespace {

using Vars = std::map<std::string, std::string>;

// What the variables are once the fixes are made, and how many lines say so.
struct After {
  // Starts as a copy of the variables given, so those no fix touches stay in it and are compared
  // too.
  Vars vars;
  std::size_t lines = 0;
};

// Plays the part of the program's start: asks ui::saneScale for its fixes, applies them to a copy
// and checks the wording of each line on the way. The lookup reads `before` throughout, so
// applying one fix can't influence another.
After sanitised(const Vars& before) {
  const auto variable = [&before](const char* name) -> std::optional<std::string> {
    const auto it = before.find(name);
    if (it == before.end()) return std::nullopt;
    return it->second;
  };
  After after{before, 0};
  for (const ui::ScaleFix& fix : ui::saneScale(variable)) {
    // A fix without a value means the variable is to be removed, not set to something empty.
    if (fix.value)
      after.vars[fix.variable] = *fix.value;
    else
      after.vars.erase(fix.variable);
    EXPECT_EQ(fix.line.find('\n'), std::string::npos);
    EXPECT_NE(fix.line.find(fix.variable), std::string::npos) << "the line names the variable: " << fix.line;
    ++after.lines;
  }
  return after;
}

// The rows pin the limits from both sides: 0.5 and 4 stay while 0.49 and 4.01 go. Factors are also
// judged by their product: 4 with a screen factor of 3 makes 12, and 0.5 with 0.5 makes 0.25, so
// QT_SCALE_FACTOR is dropped and the other variable kept.
TEST(Scale, FactorsOutsideWhatScreensHaveAreTakenAsOneWithALine) {
  // `after` holds the whole environment expected, not just the changes. A bad per-screen factor
  // becomes 1 in its place, as in "2;nan;1.5" to "2;1;1.5", because removing it would shift the
  // factors behind it to other screens.
  const struct {
    Vars before, after;
  } cases[] = {
      // Sane ones, and none at all, are left as they are.
      {{}, {}},
      {{{"QT_SCALE_FACTOR", "2"}}, {{"QT_SCALE_FACTOR", "2"}}},
      {{{"QT_SCALE_FACTOR", "0.5"}}, {{"QT_SCALE_FACTOR", "0.5"}}},
      {{{"QT_SCALE_FACTOR", " 4 "}}, {{"QT_SCALE_FACTOR", " 4 "}}},
      {{{"QT_SCALE_FACTOR", "1.25"}, {"QT_FONT_DPI", "96"}}, {{"QT_SCALE_FACTOR", "1.25"}, {"QT_FONT_DPI", "96"}}},
      {{{"QT_SCALE_FACTOR", ""}}, {{"QT_SCALE_FACTOR", ""}}},
      {{{"QT_SCREEN_SCALE_FACTORS", "1;2"}}, {{"QT_SCREEN_SCALE_FACTORS", "1;2"}}},
      {{{"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=1.5"}}, {{"QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;DP-1=1.5"}}},
      {{{"QT_FONT_DPI", "192"}}, {{"QT_FONT_DPI", "192"}}},
      {{{"QT_FONT_DPI", "0"}}, {{"QT_FONT_DPI", "0"}}},
      // What no screen has.
      {{{"QT_SCALE_FACTOR", "nan"}}, {}},
      {{{"QT_SCALE_FACTOR", "inf"}}, {}},
      {{{"QT_SCALE_FACTOR", "-inf"}}, {}},
      {{{"QT_SCALE_FACTOR", "0"}}, {}},
      {{{"QT_SCALE_FACTOR", "1e-300"}}, {}},
      {{{"QT_SCALE_FACTOR", "-1"}}, {}},
      {{{"QT_SCALE_FACTOR", "100"}}, {}},
      {{{"QT_SCALE_FACTOR", "4.01"}}, {}},
      {{{"QT_SCALE_FACTOR", "0.49"}}, {}},
      {{{"QT_SCALE_FACTOR", "2x"}}, {}},
      {{{"QT_FONT_DPI", "100000"}}, {}},
      {{{"QT_FONT_DPI", "-96"}}, {}},
      {{{"QT_FONT_DPI", "24"}}, {}},
      {{{"QT_FONT_DPI", "0x7fffffff"}}, {}},
      // Per screen, each factor in its place: the others keep theirs.
      {{{"QT_SCREEN_SCALE_FACTORS", "9999"}}, {{"QT_SCREEN_SCALE_FACTORS", "1"}}},
      {{{"QT_SCREEN_SCALE_FACTORS", "2;nan;1.5"}}, {{"QT_SCREEN_SCALE_FACTORS", "2;1;1.5"}}},
      {{{"QT_SCREEN_SCALE_FACTORS", "HDMI-1=9999;DP-1=2"}}, {{"QT_SCREEN_SCALE_FACTORS", "HDMI-1=1;DP-1=2"}}},
      {{{"QT_SCREEN_SCALE_FACTORS", "a=b=-1"}}, {{"QT_SCREEN_SCALE_FACTORS", "a=b=1"}}},
      // Both together are what the window is drawn at.
      {{{"QT_SCALE_FACTOR", "4"}, {"QT_SCREEN_SCALE_FACTORS", "3"}}, {{"QT_SCREEN_SCALE_FACTORS", "3"}}},
      {{{"QT_SCALE_FACTOR", "3"}, {"QT_FONT_DPI", "384"}}, {{"QT_FONT_DPI", "384"}}},
      {{{"QT_SCALE_FACTOR", "0.5"}, {"QT_SCREEN_SCALE_FACTORS", "0.5"}}, {{"QT_SCREEN_SCALE_FACTORS", "0.5"}}},
      {{{"QT_SCALE_FACTOR", "nan"}, {"QT_FONT_DPI", "100000"}}, {}},
  };
  for (const auto& c : cases) {
    std::string what;
    // The rows have no names, so a failure is labelled with the variables that went in.
    for (const auto& [k, v] : c.before) what += k + "=" + v + " ";
    SCOPED_TRACE(what);
    const After after = sanitised(c.before);
    EXPECT_EQ(after.vars, c.after);
    std::size_t changed = 0;
    // Counts a variable that is gone or has another value; testing count first keeps at() from
    // throwing on a removed one. In the last row both variables go, so two lines are due.
    for (const auto& [k, v] : c.before) changed += c.after.count(k) == 0 || c.after.at(k) != v;
    EXPECT_EQ(after.lines, changed) << "one line for each variable changed";
  }
}

}  // namespace
