/*
 * Turns the start word and the points into the level, the next run's word and the link's caption
 * by comparison alone.
 */
#include "rules/levelrule.h"

namespace rules {

bool isFirstLevel(const std::string& level) { return level == kFirstLevel; }

int levelNumber(const std::string& level) { return isFirstLevel(level) ? 1 : 2; }

const char* levelAfterPlayAgain(const std::string& level, int points) {
  // A text that is neither word counts as level 2, yet still gets "true" at 60 points.
  return level != kSecondLevel && points >= kNextLevelPoints ? kSecondLevel : kFirstLevel;
}

const char* levelAfterQuit() { return kFirstLevel; }

QString playAgainCaption(const std::string& level, int points) {
  return isFirstLevel(level) && points > kNextLevelPoints ? QStringLiteral("Продолжить") : playAgainStartCaption();
}

QString playAgainStartCaption() { return QStringLiteral("Сыграть еще"); }

}  // namespace rules
