#pragma once
// results.csv of a player who trained daily for years: better over the
// years, with the scatter of real days. The benchmarks and the cost check
// read the same record, so their figures speak of the same work.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "progress/record.h"

namespace bench {

inline QByteArray yearsOfGames(int games) {
  QByteArray all = progress::header();
  const QString verdicts[] = {QStringLiteral("Отлично, но подозрительно быстро."),
                              QStringLiteral("Отлично"),
                              QStringLiteral("Очень хорошо, но медленно."),
                              QStringLiteral("Неплохо"),
                              QStringLiteral("Удовлетворительно и вы, кажется, заснули!"),
                              QStringLiteral("Плохо и медленно."),
                              QStringLiteral("Неясно")};
  std::uint32_t seed = 20261216;
  for (int i = 0; i < games; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int level = (seed >> 28) % 3 == 0 ? 2 : 1;
    const int noise = static_cast<int>((seed >> 8) % 60) - 30;
    const int points = std::clamp(40 + i * 100 / games + noise + (level == 1 ? 20 : 0), 1, 200);
    all += progress::csvLine({QStringLiteral("2026-12-16T18:05:00+03:00"), level, 400 - points,
                              36 + noise + 30, 18, points, verdicts[(seed >> 4) % 7]});
  }
  return all;
}

}  // namespace bench
