#pragma once
// The level rule, in one place: which words of lbf.me mean which level, and
// what each way out of a game writes there for the next run. Pure functions
// of the word read at start and the points; nothing here touches a file.
#include <QString>
#include <string>

namespace rules {

// The words the game itself writes.
inline constexpr const char* kFirstLevel = "false";
inline constexpr const char* kSecondLevel = "true";
// The least points of a game that moves the next run to the second level.
inline constexpr int kNextLevelPoints = 60;

// Exactly "false" is the first level; every other text, "true" or not, the second.
bool isFirstLevel(const std::string& level);
// 1 or 2, as the record of finished games keeps it.
int levelNumber(const std::string& level);

// What the second link writes: the second level for 60 points or more,
// unless the run started from exactly "true", which always goes back.
const char* levelAfterPlayAgain(const std::string& level, int points);
// What «Выход» and Esc write: the first level, whatever the game was.
const char* levelAfterQuit();
// The second link's caption once the window has faded in: «Продолжить» on
// the first level above 60 points, so at exactly 60 it still reads «Сыграть
// еще» while it moves the player on.
QString playAgainCaption(const std::string& level, int points);
// Its caption before that, as the window is made.
QString playAgainStartCaption();

}  // namespace rules
