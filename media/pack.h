#pragma once
// The game's side of a resource pack (blq.dll, blx.dll): the format and its
// caps are format/'s; here each entry gets the game's error texts.
#include <QByteArray>
#include <QImage>
#include <memory>
#include <optional>
#include <string>

namespace media {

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
// The bytes of "WAVE/<name>", a complete RIFF WAVE image; nothing when the
// pack has no such entry; throws when it is unreadable or not a RIFF WAVE.
std::optional<QByteArray> findWAVE(const Pack& pack, const std::string& name);
// An effect sound, which must never cost the player the game: as findWAVE,
// but a damaged entry (not a RIFF WAVE, a bad checksum, too large) gives
// empty bytes, to stay silent, and is told once on stderr.
std::optional<QByteArray> findEffect(const Pack& pack, const std::string& name);
// As findEffect, but a missing entry throws.
QByteArray readEffect(const Pack& pack, const std::string& name);
// "BITMAP/<name>" decoded as BMP in the display's format (RGB32) or `as`,
// cut to its window's size when it is a window's background. A missing
// entry gives an empty picture; a corrupt one throws.
QImage loadBitmap(const Pack& pack, const std::string& name, QImage::Format as = QImage::Format_RGB32);
// As loadBitmap, but a missing entry throws: a window without its background
// would have no shape at all and show nothing.
QImage requireBitmap(const Pack& pack, const std::string& name);

}  // namespace media
