/*
 * Builds and serves the deck: deal writes the identifiers, shuffle exchanges them in place, and
 * face turns one back into a picture that loadPictures must have stored before.
 */
#include "board/deck.h"

#include <random>

#include "format/entries.h"
#include "media/density.h"
#include "board/testing_seams.h"
#include "rules/figures.h"

namespace board {
namespace {

std::mt19937_64& generator() {
  static std::mt19937_64 g{std::random_device{}()};
  return g;
}

}  // namespace

std::string identifier(int k) { return "00" + std::to_string(k); }


void loadPictures(const media::Pack& pack, format::Density density) {
  for (int n = 1; n <= rules::kPairs; ++n) deck.faces[n] = media::facePicture(pack, n, density);
  deck.back = media::backPicture(pack, density);
}

void deal() {
  // k = 1 fills slots 1 and 36, k = 18 fills 18 and 19, so each identifier lands exactly twice.
  for (int k = 1; k <= rules::kPairs; ++k) deck.cards[k] = deck.cards[rules::kTiles + 1 - k] = identifier(k);
}

// Seeded once, never per exchange: a clock that stood still between
// exchanges would otherwise repeat one exchange 36 times.
void shuffle() {
  std::uniform_int_distribution<int> slot(1, rules::kTiles);
  for (int i = 0; i < 36; ++i) {
    // b may equal c; that exchange changes nothing and still counts.
    const int b = slot(generator());
    const int c = slot(generator());
    std::swap(deck.cards[b], deck.cards[c]);
  }
}

void seedShuffle(std::uint64_t seed) { generator().seed(seed); }

// stoi reads "0018" as decimal 18; text without a number throws.
const media::Picture& face(const std::string& id) { return deck.faces.at(static_cast<std::size_t>(std::stoi(id))); }

}  // namespace board
