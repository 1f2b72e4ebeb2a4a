#pragma once
// Reads a whole pack (a zip archive) into memory, entry name to bytes.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <map>

namespace tools_test {

using PackEntries = std::map<QString, QByteArray>;

// Read with the pack format's own reader; fails the current test (and
// gives nothing) when the file is not a pack or an entry does not read.
PackEntries readPack(const QString& path);
// A zip of exactly these entries, for packs no builder would write.
void writeZip(const QString& path, const PackEntries& entries);

// The game folder the build made: $TIMPA_GAME_DIR.
QString gameDir();

// A picture decoded from bytes; null when they do not decode.
QImage decode(const QByteArray& bytes, const char* format);

// The 24 entry names a complete pack has.
QStringList packEntryNames();
// The 21 names of its pictures at twice the size: "RCDATA/R001@2x" …
QStringList denseEntryNames();

}  // namespace tools_test
