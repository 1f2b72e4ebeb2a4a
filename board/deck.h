#pragma once
// Which picture lies under each tile: one identifier per slot ("001" …
// "0018", "00" + the pair number), dealt in mirror pattern and shuffled by
// 36 random exchanges; the 18 faces and the back, read from the pack once.
#include <array>
#include <cstdint>
#include <string>

#include "media/pack.h"
#include "media/picture.h"
#include "rules/figures.h"

namespace board {

struct Deck {
  std::array<std::string, rules::kTiles + 1> cards;    // slots 1 … 36; [0] unused
  std::array<media::Picture, rules::kPairs + 1> faces;  // faces 1 … 18; [0] unused
  media::Picture back;
};

inline Deck deck;

// "00" followed by k in decimal: "001" … "0018".
std::string identifier(int k);

// Loads the faces and the back, from the pictures of `density` where the pack
// has them (media/density.h); a missing resource or a broken JPEG header throws.
void loadPictures(const media::Pack& pack, format::Density density = format::kStandard);
// Slots k and 37 - k hold pair k.
void deal();
// 36 exchanges of two slots drawn uniformly and independently.
void shuffle();
// The face of a dealt identifier, by its numeric value.
const media::Picture& face(const std::string& id);

}  // namespace board
