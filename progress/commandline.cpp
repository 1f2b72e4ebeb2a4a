/*
 * Decides whether the program was started for something other than the game. No argument gives
 * nullopt; otherwise the result is a status: 0 or 1 for printed text, 2 for wrong usage, and for a
 * window whatever its run function returns, or 1 if windows are not ready.
 */
#include "progress/commandline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "media/oserror.h"
#include "progress/window.h"
#include "ruleswindow/window.h"
#include "ui/startup.h"

namespace progress {
namespace {

// A new option has to be added here, in kHelp and in the comparisons of handleCommandLine.
constexpr char kUsage[] = "Использование: timpa [--progress | --rules | --help | --version]\n";

constexpr char kHelp[] =
    "Использование: timpa [ПАРАМЕТР]\n"
    "Тимпа: игра на зрительную память. Найдите 18 пар картинок на поле из 36 плиток.\n"
    "Игра читает и пишет свои файлы в рабочей папке.\n"
    "\n"
    "  без параметров  начать игру\n"
    "  --progress      мой прогресс: все сыгранные игры из results.csv\n"
    "  --rules         правила игры (в игре их открывает F1)\n"
    "  --help          эта справка\n"
    "  --version       версия программы\n";

// The text on stdout, which must reach it: a help nobody got is no success.
int printed(const char* text) {
  std::fputs(text, stdout);
  // fputs may only fill the buffer, so a full disk can show first at the flush; ferror also
  // catches a write that failed earlier.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "timpa: не удалось вывести текст: %s\n", media::osErrorText(errno).c_str());
  return 1;
}

}  // namespace

std::optional<int> handleCommandLine(int& argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const char* option = argv[1];
  if (argc == 2 && std::strcmp(option, "--help") == 0) return printed(kHelp);
  if (argc == 2 && std::strcmp(option, "--version") == 0) return printed("timpa " TIMPA_VERSION "\n");
  if (argc == 2 && std::strcmp(option, "--progress") == 0)
    return ui::readyForWindows() ? runProgressWindow(argc, argv) : 1;
  if (argc == 2 && std::strcmp(option, "--rules") == 0)
    return ui::readyForWindows() ? ruleswindow::runRulesWindow(argc, argv) : 1;
  // Two known options together, such as --help --rules, also land here, and neither is carried
  // out.
  if (argc > 2)
    std::fputs("timpa: можно указать только один параметр\n", stderr);
  else
    std::fprintf(stderr, "timpa: неизвестный параметр «%s»\n", option);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace progress
