#pragma once
// The scale Qt is told to draw at, taken only within what screens have.
// Qt takes QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI as
// given: "nan" leaves the board an unmapped point and the game without an
// end, 100 asks for gigabytes. Before Qt starts, a factor outside 0.5 to 4
// (a font DPI outside 48 to 384, a factor of 96 DPI) is taken as 1, with
// one line on stderr for each variable so changed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

inline constexpr double kLeastScale = 0.5, kMostScale = 4.0;

struct ScaleFix {
  std::string variable;
  std::optional<std::string> value;  // nothing: the variable is taken away
  std::string line;                  // what the player is told
};

// The changes that make the scale variables sane; none for sane ones.
std::vector<ScaleFix> saneScale(const std::function<std::optional<std::string>(const char*)>& variable);

// Makes them in the environment and prints their lines.
void sanitiseScale();

}  // namespace ui
