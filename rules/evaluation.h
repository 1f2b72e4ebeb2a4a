#pragma once
// The verdict of a finished game: a word for the number of turns, a remark
// on the seconds of play, the word that joins them, and the points.
#include <QString>

namespace rules {

struct Evaluation {
  QString rating = QStringLiteral("Неясно");
  QString joiner;
  QString speedNote;
  int points = 0;
};

// The points: this many, less half the turns and half the seconds, but
// never fewer than the least.
inline constexpr int kStartPoints = 200;
inline constexpr int kLeastPoints = 1;

// Fills `e` from `moves` and `elapsed`. The gaps at exactly 80 and 130 turns,
// which keep "Неясно", are kept as they are: players' scores depend on them.
void evaluate(int moves, int elapsed, Evaluation& e);

// The verdict as one line: the rating, its joiner and the speed remark.
QString verdictLine(const Evaluation& e);
// The result window's verdict box: that line, then the points on a line of
// their own (a carriage return between, as the box breaks lines).
QString verdictText(const Evaluation& e);

}  // namespace rules
