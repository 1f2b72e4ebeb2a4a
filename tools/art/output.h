#pragma once
// What timpa-art may write over. A folder it writes into holds its marker
// file, which names every file it wrote there (an empty one, from an older
// timpa-art, stands for the names it writes). Anything else there is the
// player's: never removed nor overwritten, and never anything through a link.
#include <QString>
#include <QStringList>

namespace art {

inline constexpr const char* kMarker = ".timpa-art";

// Makes `dir` an empty folder of timpa-art's for `names`: creates it, or
// removes from it what timpa-art made there, and records `names` in its
// marker. Throws std::runtime_error, touching nothing, when `dir` is a link
// or not a folder, or holds anything it did not make (named in the text).
void freshFolder(const QString& dir, const QStringList& names);

// Whether `dir/name` may be written: there is nothing there, or a plain
// file the marker of `dir` names.
bool madeByUs(const QString& dir, const QString& name);

// Adds `name` to the marker of `dir`, before it is written.
void record(const QString& dir, const QString& name);

}  // namespace art
