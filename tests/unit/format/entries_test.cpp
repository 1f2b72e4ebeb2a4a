// The names a pack's entries go by and the sizes its pictures are drawn
// for: written out here by hand, as a player's pack must spell them.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "format/entries.h"
#include "format/verdict.h"
#include "rules/figures.h"

namespace {

using format::Density;
using format::kStandard;
using format::Window;

// The pictures of one set (18 faces, the back, two backgrounds), and the
// 24 entries a complete pack has: the standard set and the sounds.
std::vector<format::Entry> pictureEntries(Density density) {
  std::vector<format::Entry> list;
  for (int pair = 1; pair <= rules::kPairs; ++pair) list.push_back(format::faceEntry(pair, density));
  list.push_back(format::backEntry(density));
  list.push_back(format::backgroundEntry(Window::Board, density));
  list.push_back(format::backgroundEntry(Window::Result, density));
  return list;
}

std::vector<format::Entry> completePack() {
  std::vector<format::Entry> list = pictureEntries(kStandard);
  for (const format::Sound sound : format::kSounds) list.push_back(format::soundEntry(sound));
  return list;
}

TEST(Entries, NamesAsTheGameAsksForThem) {
  const struct {
    format::Entry entry;
    const char* path;
    format::Content content;
  } cases[] = {
      {format::faceEntry(1, kStandard), "RCDATA/R001", format::Content::Jpeg},
      {format::faceEntry(9, kStandard), "RCDATA/R009", format::Content::Jpeg},
      // Not R010: "R00" and the number, however many digits it has.
      {format::faceEntry(10, kStandard), "RCDATA/R0010", format::Content::Jpeg},
      {format::faceEntry(18, kStandard), "RCDATA/R0018", format::Content::Jpeg},
      {format::backEntry(kStandard), "RCDATA/rub", format::Content::Jpeg},
      {format::backgroundEntry(Window::Board, kStandard), "BITMAP/backfon1", format::Content::Bitmap},
      {format::backgroundEntry(Window::Result, kStandard), "BITMAP/backfon2", format::Content::Bitmap},
      {format::soundEntry(format::Sound::Turn), "WAVE/rotate", format::Content::Wave},
      {format::soundEntry(format::Sound::Pair), "WAVE/strik", format::Content::Wave},
      {format::soundEntry(format::Sound::Result), "WAVE/kare", format::Content::Wave},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.entry.path(), c.path);
    EXPECT_EQ(format::contentOf(c.entry), c.content) << c.path;
    EXPECT_EQ(format::densityOf(c.entry), kStandard) << c.path;
  }
}

TEST(Entries, ACompletePackHasTwentyFourDifferentEntries) {
  const std::vector<format::Entry> all = completePack();
  std::set<std::string> lower;
  for (const format::Entry& e : all) {
    std::string s = e.path();
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    lower.insert(s);
  }
  EXPECT_EQ(all.size(), 24u);
  EXPECT_EQ(lower.size(), 24u) << "two names that differ only in case are one entry";
}

// Another set's pictures sit beside the standard ones under names an
// older game never asks for, and are drawn that many times larger.
TEST(Entries, AnotherSetIsNamedAndSizedApart) {
  const Density twice{2};
  const std::vector<format::Entry> standard = pictureEntries(kStandard);
  const std::vector<format::Entry> other = pictureEntries(twice);
  ASSERT_EQ(standard.size(), other.size());
  for (std::size_t i = 0; i < standard.size(); ++i) {
    EXPECT_EQ(other[i].type, standard[i].type);
    EXPECT_NE(other[i].name, standard[i].name);
    EXPECT_EQ(other[i].name.rfind(standard[i].name, 0), 0u) << other[i].name;
  }
  EXPECT_EQ(format::faceSize(kStandard), QSize(71, 121));
  EXPECT_EQ(format::tileSize(kStandard), QSize(73, 121));
  EXPECT_EQ(format::backgroundSize(Window::Board, kStandard), QSize(809, 597));
  EXPECT_EQ(format::backgroundSize(Window::Result, kStandard), QSize(396, 216));
  EXPECT_EQ(format::faceSize(twice), QSize(142, 242));
  EXPECT_EQ(format::backgroundSize(Window::Board, twice), QSize(1618, 1194));
}

TEST(Entries, PictureSizesWithinTheLimits) {
  const struct {
    QSize size;
    bool allowed;
  } cases[] = {
      {{1, 1}, true},        {{8192, 4096}, true}, {{8193, 1}, false}, {{1, 8193}, false},
      {{8192, 8192}, false},  // past the pixel count
      {{0, 5}, false},       {{5, -1}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format::pictureSizeAllowed(c.size), c.allowed) << c.size.width() << "x" << c.size.height();
}

}  // namespace
