#pragma once
// Resource packs (blq.dll, blx.dll) are zip archives of entries "TYPE/NAME":
// RCDATA/R001 … RCDATA/R0018 and RCDATA/rub (JPEG), BITMAP/backfon1 and
// BITMAP/backfon2 (BMP), WAVE/rotate, WAVE/strik, WAVE/kare (RIFF WAVE).
// Names match without regard to case. A pack is data only; every entry is
// read into memory when asked for and checked against what the archive
// claims, and hostile archives (too many or too large entries) are refused.
#include <QByteArray>
#include <QImage>
#include <memory>
#include <optional>
#include <string>

namespace media {

inline constexpr int kMaxPackEntries = 256;
inline constexpr long long kMaxEntryBytes = 8LL * 1024 * 1024;

class Pack;
using PackHandle = std::shared_ptr<Pack>;

// Looks in the program's own directory first, then in the working
// directory, names matched without regard to case. Gives nullptr when no
// such file is there or it is not a readable pack (not a zip, truncated,
// too many entries); the caller tells the player.
PackHandle openPack(const std::string& name);
PackHandle openPackFile(const std::string& path);

// The bytes of "RCDATA/<name>"; throws media::Error when missing or unreadable.
QByteArray readRCDATA(const Pack& pack, const std::string& name);
// The bytes of "WAVE/<name>", a complete RIFF WAVE image; throws when missing,
// unreadable or not a RIFF WAVE.
QByteArray readWAVE(const Pack& pack, const std::string& name);
// As readWAVE, but a missing entry gives nothing instead of an error.
std::optional<QByteArray> findWAVE(const Pack& pack, const std::string& name);
// An effect sound, which must never cost the player the game: as findWAVE,
// but a damaged entry (not a RIFF WAVE, a bad checksum, too large) gives
// empty bytes, to stay silent, and is told once on stderr.
std::optional<QByteArray> findEffect(const Pack& pack, const std::string& name);
// As findEffect, but a missing entry throws as readWAVE does.
QByteArray readEffect(const Pack& pack, const std::string& name);
// "BITMAP/<name>" decoded as BMP in the display's format (RGB32). A missing
// entry gives an empty picture; a corrupt one throws.
QImage loadBitmap(const Pack& pack, const std::string& name);
// As loadBitmap, but a missing entry throws: a window without its background
// would have no shape at all and show nothing.
QImage requireBitmap(const Pack& pack, const std::string& name);

}  // namespace media
