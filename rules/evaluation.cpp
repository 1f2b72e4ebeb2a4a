/*
 * Grades a game in one pass: the turns pick the rating and its joiner, the seconds the remark, and
 * both together the points; the two verdict functions then string the fields together. A field
 * that no branch sets keeps what the caller passed, so `e` must come in fresh.
 */
#include "rules/evaluation.h"

namespace rules {

void evaluate(int m, int t, Evaluation& e) {
  if (m < 110) {
    if (m < 80) e.rating = QStringLiteral("Отлично");
    if (80 < m && m <= 95) e.rating = QStringLiteral("Очень хорошо");
    if (95 <= m && m < 110) e.rating = QStringLiteral("Неплохо");
    e.joiner = QStringLiteral(", но");
  }
  if (m >= 110) {
    if (110 <= m && m < 130) e.rating = QStringLiteral("Удовлетворительно");
    if (130 < m && m <= 180) e.rating = QStringLiteral("Плохо");
    if (m > 180) e.rating = QStringLiteral("Очень плохо");
    e.joiner = QStringLiteral(" и");
  }
  if (t < 100 || t >= 140) {
    if (t < 100) e.speedNote = QStringLiteral(" подозрительно быстро.");
    if (140 <= t && t <= 200) e.speedNote = QStringLiteral(" медленно.");
    if (t > 200) e.speedNote = QStringLiteral(" вы, кажется, заснули!");
  } else {
    e.joiner.clear();
  }
  // Each half is cut to a whole number first: 37 turns and 101 seconds cost 18 + 50, leaving 132.
  e.points = kStartPoints - (m / 2 + t / 2);
  if (e.points < kLeastPoints) e.points = kLeastPoints;
}

QString verdictLine(const Evaluation& e) { return e.rating + e.joiner + e.speedNote; }

QString verdictText(const Evaluation& e) {
  return QStringLiteral("Результат: ") + verdictLine(e) + QChar('\r') +
         QStringLiteral("Начислено очков: %1").arg(e.points);
}

}  // namespace rules
