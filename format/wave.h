#pragma once
// The checks a RIFF WAVE passes before the sound library sees it. SDL_mixer
// trusts every size in a WAVE file and sets memory aside for what a chunk
// claims before reading it, so only what passes here reaches it.
#include <QByteArray>
#include <cstdint>
#include <string>

namespace format {

// What a sound card plays: a rate outside these, more than 8 channels or
// a sample size of no bits makes a sound nobody can hear, at any cost.
inline constexpr std::uint32_t kMinRate = 4000;
inline constexpr std::uint32_t kMaxRate = 192000;
// An effect is short: decoded for the device it may take this much.
inline constexpr std::uint64_t kMaxEffectBytes = 16ULL * 1024 * 1024;

// Starts as a RIFF WAVE does; anything else is not a sound at all.
bool isRiffWave(const QByteArray& bytes);

// Why a sound of this format chunk (`length` bytes, 16 at least to be one)
// is not played, for the player; empty when it may be.
std::string formatFault(const char* format, std::uint64_t length);

// Whether `wave` is a RIFF WAVE whose chunks, up to and with the sound
// data, all end within it.
bool waveWhole(const QByteArray& wave);

// Why an effect is played as silence, for the player: cut short, of a
// format formatFault refuses, or larger than kMaxEffectBytes decoded for
// the device. Empty when it plays.
std::string effectFault(const QByteArray& wave);
inline bool effectFits(const QByteArray& wave) { return effectFault(wave).empty(); }

}  // namespace format
