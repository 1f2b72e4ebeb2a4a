#pragma once
// results.csv in the working directory, beside lbf.me: appended to once per
// finished game, never rewritten, never cut below what it held before.
#include <QString>
#include <functional>
#include <vector>

#include "progress/record.h"

class QDateTime;
class QObject;

namespace progress {

inline const QString kResultsFile = QStringLiteral("results.csv");

// Appends the record, after the header when the file is new, holding a lock
// on the file from the look at its end to the write, so two games ending at
// once give one header. A last line left without its newline by a crash is
// ended first, so the new record never joins it. A write cut short (a full
// disk, a file-size limit) is taken back: only whole lines stay. Returns
// false with `error` set on failure.
bool appendRecord(const QString& path, const Game& game, QString& error);

// Every record readable in `path`; none when it is missing or unreadable.
std::vector<Game> readRecords(const QString& path);

// The local date and time with its offset, as the record keeps it.
QString stampOf(const QDateTime& local);

// Keeps the game whose result `resultWindow` shows, the first time it opens
// for that game only: a window closed by the window system and shown again
// is still the same game. A failed write says so once on stderr; the game
// goes on either way.
void recordFinishedGame(QObject& resultWindow, Game game);

}  // namespace progress
