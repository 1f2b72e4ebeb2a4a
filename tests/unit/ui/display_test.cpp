// Which display Qt is given, from what each display Qt would try answered.
#include <gtest/gtest.h>

#include <map>

#include "ui/display.h"

namespace {

using ui::Answer;

// One environment with the scripted answers of both display servers, so no real server is
// contacted, and what must come of it. The two counts at the end say exactly how often each probe
// has to run.
struct Case {
  const char* what;
  std::map<std::string, std::string> vars;
  Answer wayland, x11;
  // Unset where the first candidate is taken, where Qt is left to try for itself and where nothing
  // answers. A value stands where an earlier candidate was passed over, and an entry of a named
  // list comes back whole, as xcb:x=1.
  std::optional<std::string> platform;  // what QT_QPA_PLATFORM is made
  const char* failure;                  // a part of the line, "" when one answers
  int waylandAsks, x11Asks;
};

// In the row with a silent Wayland socket, Wayland is asked first, X11 is asked next and answers,
// so the platform becomes xcb after one question to each. With XDG_SESSION_TYPE at x11 Wayland is
// not asked at all, though it would answer.
TEST(Display, TheFirstDisplayQtWouldTryThatAnswersIsTaken) {
  const Case cases[] = {
      {"X11 alone", {{"DISPLAY", ":5"}}, Answer::Unreachable, Answer::Answers, std::nullopt, "", 0, 1},
      {"Wayland alone", {{"WAYLAND_DISPLAY", "w"}, {"XDG_RUNTIME_DIR", "/r"}}, Answer::Answers,
       Answer::Unreachable, std::nullopt, "", 1, 0},
      {"a Wayland session whose socket does not answer, with a working DISPLAY",
       {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", "/r"}, {"DISPLAY", ":5"}}, Answer::Silent,
       Answer::Answers, "xcb", "", 1, 1},
      {"a Wayland display of a dead compositor, with a working DISPLAY",
       {{"WAYLAND_DISPLAY", "w"}, {"XDG_RUNTIME_DIR", "/r"}, {"DISPLAY", ":5"}}, Answer::Unreachable,
       Answer::Answers, "xcb", "", 1, 1},
      {"a display over the network is Qt's to try", {{"DISPLAY", "localhost:10.0"}}, Answer::Unreachable,
       Answer::Unknown, std::nullopt, "", 0, 1},
      {"an X11 session on Wayland's XWayland", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}},
       Answer::Answers, Answer::Answers, std::nullopt, "", 0, 1},
      // Named by QT_QPA_PLATFORM: only those, in its order.
      {"xcb named", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, Answer::Answers, Answer::Answers,
       std::nullopt, "", 0, 1},
      {"wayland named, silent", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":5"}}, Answer::Silent,
       Answer::Answers, std::nullopt, "не ответил", 1, 0},
      {"wayland named, dead", {{"QT_QPA_PLATFORM", "wayland"}}, Answer::Unreachable, Answer::Answers,
       std::nullopt, "Wayland", 1, 0},
      {"a list named, its second answers", {{"QT_QPA_PLATFORM", "wayland-egl;xcb:x=1"}}, Answer::Silent,
       Answer::Answers, "xcb:x=1", "", 1, 1},
      {"offscreen is never asked", {{"QT_QPA_PLATFORM", "offscreen"}}, Answer::Unreachable,
       Answer::Unreachable, std::nullopt, "", 0, 0},
      // Nowhere at all.
      {"nothing at all", {}, Answer::Unreachable, Answer::Unreachable, std::nullopt,
       "не заданы ни DISPLAY (X11), ни WAYLAND_DISPLAY (Wayland)", 0, 1},
      {"X11 named, its server gone", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":5"}}, Answer::Unreachable,
       Answer::Unreachable, std::nullopt, "X11: нет сервера дисплея «:5»", 0, 1},
      {"both silent", {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", "/r"}, {"DISPLAY", ":5"}},
       Answer::Silent, Answer::Silent, std::nullopt, "; X11: сервер дисплея «:5» не ответил", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each row, so one row's questions don't count in the next.
    int waylandAsks = 0, x11Asks = 0;
    const ui::DisplayWorld world{
        [&c](const char* name) -> std::optional<std::string> {
          // Variables come from the row and not from the process, so the machine's own session
          // can't change the outcome.
          const auto it = c.vars.find(name);
          if (it == c.vars.end()) return std::nullopt;
          return it->second;
        },
        [&] {
          ++waylandAsks;
          return ui::Probe{c.wayland, "/r/w"};
        },
        [&] {
          ++x11Asks;
          // The value of DISPLAY is handed back with the answer, which is how «:5» can be looked
          // for in the failure line.
          const auto it = c.vars.find("DISPLAY");
          return ui::Probe{c.x11, it == c.vars.end() ? "" : it->second};
        }};
    const ui::DisplayChoice choice = ui::chooseDisplay(world);
    EXPECT_EQ(choice.platform, c.platform);
    // The row's text need only occur somewhere in the line, so the wording around it may change.
    if (*c.failure) {
      EXPECT_NE(choice.failure.find(c.failure), std::string::npos) << choice.failure;
      EXPECT_EQ(choice.failure.find('\n'), std::string::npos);
    } else {
      EXPECT_EQ(choice.failure, "");
    }
    // Exact counts also show what must not be asked: with wayland named and silent, X11 would
    // answer, yet 0 questions to it are expected because only the named platforms are candidates.
    EXPECT_EQ(waylandAsks, c.waylandAsks);
    EXPECT_EQ(x11Asks, c.x11Asks);
  }
}

}  // namespace
