#pragma once
// What a pack holds: its entries' names, the pixel sizes its pictures are
// drawn for, and the caps every reader of a pack keeps to. The game, the
// pack builder, the art generator and the benchmarks all take them from here.
#include <QSize>
#include <array>
#include <string>

namespace format {

// A set of pictures drawn for screens with `scale` device pixels to each of
// the game's own pixels. A set is a value: every name and size below is
// asked for with the set it belongs to.
struct Density {
  int scale = 1;
  friend constexpr bool operator==(Density, Density) = default;
};

// The set every pack has, drawn pixel for pixel at the game's own size.
inline constexpr Density kStandard{1};
// The same pictures at twice the size, for high-density screens.
inline constexpr Density kDouble{2};

// Every set a pack may carry, the standard one first, the rest by scale.
inline constexpr std::array kDensities{kStandard, kDouble};

// An entry "TYPE/NAME". The name alone is what the player's messages show.
struct Entry {
  std::string type;  // "RCDATA", "BITMAP" or "WAVE"
  std::string name;  // "R001", "rub", "backfon1", "rotate" …
  std::string path() const { return type + "/" + name; }
  friend bool operator==(const Entry&, const Entry&) = default;
};

enum class Content { Jpeg, Bitmap, Wave };
// By the entry's type: RCDATA is JPEG, BITMAP is BMP, WAVE is RIFF WAVE.
Content contentOf(const Entry& entry);

// "R00" and the pair's number in decimal, however many digits it has:
// R001 … R009, R0010 … R0018. Another set's name is the standard one with
// "@<scale>x" after it, which a game that does not know that set never asks for.
Entry faceEntry(int pair, Density density);
Entry backEntry(Density density);  // "rub"

enum class Window { Board, Result };
Entry backgroundEntry(Window window, Density density);  // "backfon1", "backfon2"

enum class Sound { Turn, Pair, Result };
inline constexpr std::array kSounds{Sound::Turn, Sound::Pair, Sound::Result};
Entry soundEntry(Sound sound);  // one for all sets: a sound has no density

// Sizes in the set's own pixels. A face is stored 71 wide, as the board
// shows it face up; a tile (and its back) is 73 × 121. A window's
// background is the window's size.
constexpr QSize faceSize(Density density) { return QSize(71, 121) * density.scale; }
constexpr QSize tileSize(Density density) { return QSize(73, 121) * density.scale; }
constexpr QSize backgroundSize(Window window, Density density) {
  return (window == Window::Board ? QSize(809, 597) : QSize(396, 216)) * density.scale;
}

// A pack is a small archive; more entries, or a larger one, is a hostile file.
inline constexpr int kMaxPackEntries = 256;
inline constexpr long long kMaxEntryBytes = 8LL * 1024 * 1024;

// Larger pictures are refused before decoding: a few bytes can claim a
// size that would take gigabytes.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 32LL * 1024 * 1024;
bool pictureSizeAllowed(QSize size);

}  // namespace format
