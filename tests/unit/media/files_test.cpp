/*
 * Checks how the lookup by name treats letter case, directories, symbolic links and several
 * spellings side by side. media::find and media::exists search the working directory, so the tests
 * that call them first enter a fresh TempCwd and plant there what the lookup should meet;
 * media::findFile is handed its directory instead. Several tests need a file system that tells
 * case apart.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "media/files.h"

namespace fs = std::filesystem;
using fixtures::TempCwd;

namespace {

struct LookupCase {
  const char* onDisk;
  const char* asked;
  bool found;
};

class FileLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FileLookup, MatchesNamesWithoutRegardToCase) {
  const LookupCase& c = GetParam();
  TempCwd cwd;
  fixtures::writeFile(cwd / c.onDisk, "x");
  const auto found = media::find(c.asked);
  EXPECT_EQ(found.has_value(), c.found);
  EXPECT_EQ(media::exists(c.asked), c.found);
  if (found) {
    // The name comes back as spelled on disk, not as asked: with blq.dll present, asking for
    // BLQ.DLL gives blq.dll.
    EXPECT_EQ(found->filename(), c.onDisk);
    EXPECT_TRUE(fs::equivalent(*found, cwd / c.onDisk));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, FileLookup,
                         ::testing::Values(LookupCase{"blq.dll", "BLQ.DLL", true},
                                           LookupCase{"BLQ.DLL", "blq.dll", true},
                                           LookupCase{"fon.wav", "fon.WAV", true},
                                           LookupCase{"LBF.ME", "lbf.me", true},
                                           LookupCase{"blq.dll", "blx.dll", false},
                                           LookupCase{"blq.dll", "blq.dl", false},
                                           LookupCase{"blq.dll.bak", "blq.dll", false}));

TEST(FileLookup, ADirectoryIsNotTheFile) {
  TempCwd cwd;
  fs::create_directory(cwd / "lbf.me");
  EXPECT_FALSE(media::find("lbf.me"));
  EXPECT_FALSE(media::exists("LBF.ME"));
}

TEST(FileLookup, DirectoryOfTheSameNameDoesNotHideTheFile) {
  TempCwd cwd;
  // Neither spelling equals the one asked for, so both are matches by case alone and the lookup
  // has to pass over the directory by its kind.
  fs::create_directory(cwd / "LBF.ME");
  fixtures::writeFile(cwd / "Lbf.Me", "x");
  const auto found = media::find("lbf.me");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename(), "Lbf.Me");
}

TEST(FileLookup, LinksToFilesAndDevicesCountDanglingOnesDoNot) {
  TempCwd cwd;
  fs::create_symlink("/dev/zero", cwd / "lbf.me");
  fixtures::writeFile(cwd / "target", "x");
  fs::create_symlink(cwd / "target", cwd / "Blq.dll");
  fs::create_symlink(cwd / "nowhere", cwd / "fon.wav");
  EXPECT_TRUE(media::exists("lbf.me"));
  EXPECT_TRUE(media::exists("blq.dll"));
  EXPECT_FALSE(media::exists("fon.wav"));
}

TEST(FileLookup, ExactSpellingWinsOverOtherCases) {
  TempCwd cwd;
  // These are three separate files only where case counts. LBF.ME comes first in byte order, as
  // capitals sort before small letters.
  for (const char* name : {"LBF.ME", "lbf.me", "Lbf.me"}) fixtures::writeFile(cwd / name, name);
  EXPECT_EQ(media::find("lbf.me")->filename(), "lbf.me");
  EXPECT_EQ(media::find("Lbf.me")->filename(), "Lbf.me");
  // No exact match: the same pick every time, whatever the directory order.
  EXPECT_EQ(media::find("lBF.mE")->filename(), "LBF.ME");
}

TEST(FileLookup, LooksOnlyInTheGivenDirectory) {
  TempCwd cwd;
  fs::create_directory(cwd / "sub");
  fixtures::writeFile(cwd / "sub" / "blq.dll", "x");
  EXPECT_FALSE(media::exists("blq.dll"));
  EXPECT_TRUE(media::findFile(cwd / "sub", "BLQ.DLL"));
  // A directory that does not exist gives an empty result, not an exception.
  EXPECT_FALSE(media::findFile(cwd / "missing-dir", "blq.dll"));
}

TEST(ProgramDir, IsTheFolderOfThisTestProgram) {
  const fs::path dir = media::programDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(dir / "media_tests"));
}

}  // namespace
