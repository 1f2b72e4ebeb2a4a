#pragma once
// Reads a whole pack (a zip archive) into memory, entry name to bytes.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <map>

namespace tools_test {

using PackEntries = std::map<QString, QByteArray>;

// Fails the current test (and gives nothing) when the file is not a zip.
PackEntries readPack(const QString& path);

// The game folder the build made: $TIMPA_GAME_DIR.
QString gameDir();

// A picture decoded from bytes; null when they do not decode.
QImage decode(const QByteArray& bytes, const char* format);

// The 24 entry names a complete pack has.
QStringList packEntryNames();
// The 21 names of its pictures at twice the size: "RCDATA/R001@2x" …
QStringList denseEntryNames();

}  // namespace tools_test
