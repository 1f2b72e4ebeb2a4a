/*
 * Makes the inputs of the counted paths: a results file of generated games and a folder of
 * computed photos. `writeRecord` returns the file's path, or an empty string when the file cannot
 * be opened, which is what its caller tests.
 */
#include "cost/fixtures.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdint>

#include "bench/years_of_games.h"

namespace cost {

// Better over the years, with the scatter of real days.
QString writeRecord(const QString& folder, int games) {
  const QString path = folder + QStringLiteral("/results.csv");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  const QByteArray all = bench::yearsOfGames(games);
  file.write(all);
  return path;
}

void writePhotos(const QString& folder) {
  QDir().mkpath(folder);
  std::uint32_t grain = 20261217;
  for (int n = 1; n <= 18; ++n) {
    QImage photo(2400, 1800, QImage::Format_RGB32);
    // The hues lie 20 degrees apart, so no two of the 18 photos share one; the last wraps from 360
    // to 0.
    const QColor hue = QColor::fromHsv((n * 20) % 360, 160, 200);
    for (int y = 0; y < photo.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < photo.width(); ++x) {
        grain = grain * 1664525u + 1013904223u;
        // A checker of 0 or 40 plus grain of 0 to 15, so the shade runs from 0 to 55.
        const int shade = ((x / (40 + n) + y / (30 + n)) % 2) * 40 + static_cast<int>(grain >> 28);
        row[x] = qRgb(std::min(255, hue.red() * (x + 600) / 3000 + shade),
                      std::min(255, hue.green() * (y + 450) / 2250 + shade), std::min(255, hue.blue() + shade / 2));
      }
    }
    photo.save(QStringLiteral("%1/photo %2.jpg").arg(folder).arg(n, 2, 10, QLatin1Char('0')), "JPG", 90);
  }
}

}  // namespace cost
