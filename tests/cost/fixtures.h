#pragma once
// What the counted paths work on, made before any counting starts.
#include <QString>

namespace cost {

// results.csv of a player who trained daily for years: `games` records.
QString writeRecord(const QString& folder, int games);

// Eighteen photos as a camera gives them (2400 × 1800 JPEG, fine detail,
// each of its own colour), the same bytes on every run.
void writePhotos(const QString& folder);

}  // namespace cost
