/*
 * Checks three Qt scale variables and corrects the environment where their values will not do.
 * saneScale only reads, through the lookup it is handed, and returns the changes as a list;
 * sanitiseScale gives it the real environment, then applies each change and prints its line. The
 * variables are taken in a fixed order, because later checks use the factors that earlier ones
 * accepted.
 */
#include "ui/scale.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

constexpr double kBaseDpi = 96.0;

std::string trimmed(const std::string& s) {
  const char* space = " \t\n\r\f\v";
  const std::size_t first = s.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// As Qt reads a factor: the whole text a number, or no number at all.
std::optional<double> number(const std::string& text) {
  const std::string t = trimmed(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" leaves the end short and is no
  // number; "nan" and "inf" do parse and are left for sane to refuse.
  if (end != t.c_str() + t.size()) return std::nullopt;
  return value;
}

bool sane(std::optional<double> factor) {
  return factor && std::isfinite(*factor) && *factor >= kLeastScale && *factor <= kMostScale;
}

std::string ignored(const std::string& variable, const std::string& value, const char* range) {
  return "timpa: " + variable + "=" + value + " не годится (можно от " + range + "), масштаб окон 1";
}

}  // namespace

std::vector<ScaleFix> saneScale(const std::function<std::optional<std::string>(const char*)>& variable) {
  std::vector<ScaleFix> fixes;
  std::optional<double> scale = 1.0, screenMost;

  // An empty variable is no factor, to Qt as here.
  const auto given = [&variable](const char* name) -> std::optional<std::string> {
    std::optional<std::string> value = variable(name);
    if (value && trimmed(*value).empty()) return std::nullopt;
    return value;
  };

  if (const auto value = given("QT_SCALE_FACTOR")) {
    scale = number(*value);
    if (!sane(scale)) {
      fixes.push_back({"QT_SCALE_FACTOR", std::nullopt, ignored("QT_SCALE_FACTOR", *value, "0,5 до 4")});
      // With 1 here the product checked at the end stays in range, so this variable never gets a
      // second fix.
      scale = 1.0;
    }
  }

  // "2;1.5" by the screens' order, or "HDMI-1=2;DP-1=1" by their names; a
  // factor out of range becomes 1 in its place, so the others keep theirs.
  if (const auto value = given("QT_SCREEN_SCALE_FACTORS")) {
    std::string sanitised;
    bool changed = false;
    std::size_t from = 0;
    for (;;) {
      const std::size_t end = value->find(';', from);
      const std::string spec = value->substr(from, end == std::string::npos ? std::string::npos : end - from);
      const std::size_t equals = spec.rfind('=');
      const bool named = equals != std::string::npos && equals > 0;
      // The name keeps its equals sign, so "HDMI-1=9" becomes "HDMI-1=1"; a spec that begins with
      // the sign has no name and is replaced whole by "1".
      const std::string name = named ? spec.substr(0, equals + 1) : "";
      const std::string factorText = named ? spec.substr(equals + 1) : spec;
      std::string kept = spec;
      if (!trimmed(spec).empty()) {
        const std::optional<double> factor = number(factorText);
        if (sane(factor)) {
          screenMost = std::max(screenMost.value_or(*factor), *factor);
        } else {
          kept = name + "1";
          changed = true;
        }
      }
      // The start is 0 only for the first entry, so each later one gets its separator back; blank
      // entries are copied unchanged, which keeps the positions of the rest.
      sanitised += (from > 0 ? ";" : "") + kept;
      if (end == std::string::npos) break;
      from = end + 1;
    }
    if (changed)
      fixes.push_back({"QT_SCREEN_SCALE_FACTORS", sanitised,
                       ignored("QT_SCREEN_SCALE_FACTORS", *value, "0,5 до 4 у каждого экрана") + ": " + sanitised});
  }

  // Qt reads it as a whole number, 0 for none; it stands for the screen's
  // own factor of 96 DPI.
  if (const auto value = given("QT_FONT_DPI")) {
    const std::string t = trimmed(*value);
    char* end = nullptr;
    // Base 0 also accepts hexadecimal and octal, so "0xC0" is 192, a factor of 2.
    const long dpi = std::strtol(t.c_str(), &end, 0);
    const bool whole = !t.empty() && end == t.c_str() + t.size();
    if (!whole || (dpi != 0 && !sane(static_cast<double>(dpi) / kBaseDpi))) {
      fixes.push_back({"QT_FONT_DPI", std::nullopt, ignored("QT_FONT_DPI", *value, "48 до 384")});
    } else if (dpi != 0 && !screenMost) {
      // The font DPI counts only when no screen factor was accepted above.
      screenMost = static_cast<double>(dpi) / kBaseDpi;
    }
  }

  // The window is drawn at both factors together.
  if (const auto value = given("QT_SCALE_FACTOR"); value && sane(scale) && screenMost &&
                                                        !sane(*scale * *screenMost)) {
    // With 3 here and 2 as the largest screen factor, the product 6 exceeds 4: this variable is
    // dropped and the screen's 2 stays.
    fixes.push_back({"QT_SCALE_FACTOR", std::nullopt,
                     "timpa: QT_SCALE_FACTOR=" + *value + " вместе с масштабом экрана выходит за 0,5–4, масштаб окон 1"});
  }
  return fixes;
}

void sanitiseScale() {
  const auto variable = [](const char* name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
  };
  for (const ScaleFix& fix : saneScale(variable)) {
    if (fix.value)
      ::setenv(fix.variable.c_str(), fix.value->c_str(), 1);
    else
      ::unsetenv(fix.variable.c_str());
    std::fprintf(stderr, "%s\n", fix.line.c_str());
  }
}

}  // namespace ui
