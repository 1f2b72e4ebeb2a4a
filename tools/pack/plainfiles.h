#pragma once
// What timpa-pack reads and writes must be plain files: a pipe would hang
// it, a device would feed it without end or be replaced by the pack.
#include <QString>
#include <QStringList>

namespace pack {

// No picture a player has is larger; past it a file is not read.
inline constexpr qint64 kMaxInputBytes = 256LL * 1024 * 1024;

// Why `path` (links followed) cannot be read as a piece of the pack, for
// the player; empty when it is a regular file within kMaxInputBytes.
QString unreadableInput(const QString& path);

// Throws pack::Error unless `path` is free for the new pack: nothing there,
// a regular file, or a link to one or to nothing (the link is replaced by
// the pack, its target kept).
void checkOutput(const QString& path);

// The one of `inputs` that `output` is the very file of (links followed,
// hard links too), or empty: a pack written there would destroy a file it
// is made from.
QString sameFileAmong(const QString& output, const QStringList& inputs);

}  // namespace pack
