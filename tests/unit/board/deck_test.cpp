// The deck: identifiers and resource names, and the shuffle's pairs and
// spread.
#include <gtest/gtest.h>

#include <map>

#include "board/deck.h"
#include "board/testing_seams.h"
#include "format/entries.h"

namespace {

// The name the face of pair n goes by in a pack: the game asks for it
// through media::facePicture, by the entry format::faceEntry names.
std::string faceResource(int n) { return format::faceEntry(n, format::kStandard).name; }

std::map<std::string, int> countIdentifiers() {
  std::map<std::string, int> count;
  for (int n = 1; n <= 36; ++n) ++count[board::deck.cards[n]];
  return count;
}

TEST(Deck, IdentifiersAndResourceNamesUseThePlainDecimalNumber) {
  const struct {
    int k;
    const char* id;
    const char* resource;
  } cases[] = {{1, "001", "R001"}, {9, "009", "R009"}, {10, "0010", "R0010"}, {18, "0018", "R0018"}};
  for (const auto& c : cases) {
    EXPECT_EQ(board::identifier(c.k), c.id);
    EXPECT_EQ(faceResource(c.k), c.resource);
    EXPECT_EQ(std::stoi(board::identifier(c.k)), c.k) << "numeric value";
  }
}

TEST(Deck, ShuffleKeepsEveryIdentifierInExactlyTwoSlots) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    board::seedShuffle(seed);
    board::deal();
    board::shuffle();
    const auto count = countIdentifiers();
    ASSERT_EQ(count.size(), 18u) << "seed " << seed;
    for (const auto& [id, n] : count) ASSERT_EQ(n, 2) << id << " seed " << seed;
  }
}

// 36 exchanges of uniform pairs leave (35/36)^72 ≈ 13 % of the slots
// untouched, about 4.7 of 36; a generator reseeded from a standing clock
// would repeat one exchange and leave nearly all of them.
TEST(Deck, ShuffleLeavesAboutFiveSlotsUntouched) {
  constexpr int kRuns = 2000;
  double unchanged = 0, sameRepeated = 0;
  for (int run = 0; run < kRuns; ++run) {
    board::seedShuffle(static_cast<std::uint64_t>(run) + 1000);
    board::deal();
    const auto dealt = board::deck.cards;
    board::shuffle();
    int kept = 0;
    for (int n = 1; n <= 36; ++n) kept += board::deck.cards[n] == dealt[n];
    unchanged += kept;
    sameRepeated += kept == 36;
  }
  const double mean = unchanged / kRuns;
  EXPECT_GT(mean, 4.0);
  EXPECT_LT(mean, 8.5);  // kept slots also count exchanges that bring the pair back
  EXPECT_LT(sameRepeated, kRuns * 0.01);
}

TEST(Deck, SeededShufflesRepeatAndDifferentSeedsDiffer) {
  auto shuffled = [](std::uint64_t seed) {
    board::seedShuffle(seed);
    board::deal();
    board::shuffle();
    return board::deck.cards;
  };
  EXPECT_EQ(shuffled(7), shuffled(7));
  EXPECT_NE(shuffled(7), shuffled(8));
}

}  // namespace
