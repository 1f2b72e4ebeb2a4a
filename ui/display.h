#pragma once
// Which display the windows go to, decided before Qt is started. Qt would
// wait for ever on a Wayland socket that takes the connection and never
// answers, and with no display at all it aborts with a text about
// reinstalling. Here each display Qt would try is asked once, each answer
// awaited for a bounded time: the first that answers is Qt's, and with none
// the run ends on one line that names what is missing.
#include <functional>
#include <optional>
#include <string>

namespace ui {

// How long a display may take to answer its first request. A compositor
// under load answers well within it; one that never answers is given up.
inline constexpr int kDisplayAnswerMs = 10000;

enum class Answer { Answers, Unreachable, Silent, Unknown };

// What a display asked once said, and how to name it to the player.
struct Probe {
  Answer answer;
  std::string where;  // the socket or display asked, as the player knows it
};

// The environment that decides it, and the two ways to ask a display.
struct DisplayWorld {
  std::function<std::optional<std::string>(const char*)> variable;
  std::function<Probe()> askWayland, askX11;
};

struct DisplayChoice {
  // What QT_QPA_PLATFORM must say for Qt to take the display that answers;
  // nothing when Qt's own choice is that one already.
  std::optional<std::string> platform;
  // Not empty when no display answers: the one line to print.
  std::string failure;
  // The display that answered, as the player knows it.
  std::string chosen;
};

DisplayChoice chooseDisplay(const DisplayWorld& world);

// The real environment and sockets.
DisplayWorld realDisplays();

// Chooses, sets QT_QPA_PLATFORM where it must, and makes Qt's own failure to
// reach a display (one that answered us and then refused it) end the run on
// one line too. False, with the line printed, when there is nowhere to
// show a window.
bool prepareDisplay();

}  // namespace ui
