#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "fixtures.h"
#include "media/error.h"
#include "media/level.h"

namespace fs = std::filesystem;
using fixtures::TempCwd;

namespace {

enum class Reads { False, True, Other };

struct LevelCase {
  const char* label;
  QByteArray content;
  Reads expected;
};

Reads classify(const std::string& text) {
  if (text == "false") return Reads::False;
  if (text == "true") return Reads::True;
  return Reads::Other;
}

const QByteArray kFlood(100 * 1024, '\r');
const QByteArray kPastBound(static_cast<qsizetype>(media::kLevelReadBound), 'x');

const LevelCase kLevelCases[] = {
    {"plain", "false", Reads::False},
    {"lf", "false\n", Reads::False},
    {"crlf", "false\r\n", Reads::False},
    {"trailing_cr", "false\r", Reads::False},
    {"inner_cr", "fa\rlse", Reads::False},
    {"lone_crs_everywhere", "\rf\ra\rl\rs\re\r\r", Reads::False},
    {"second_line_ignored", "false\ntrue", Reads::False},
    {"crlf_then_more", "false\r\nxyz", Reads::False},
    {"ctrl_z_then_junk", "false\x1a junk \n", Reads::False},
    {"capital", "False", Reads::Other},
    {"leading_space", " false", Reads::Other},
    {"trailing_space", "false ", Reads::Other},
    {"empty", "", Reads::Other},
    {"only_newline", "\n", Reads::Other},
    {"ctrl_z_first", "\x1a" "false", Reads::Other},
    {"true", "true", Reads::True},
    {"true_lf", "true\n", Reads::True},
    {"true_crlf", "true\r\n", Reads::True},
    {"nul_bytes", QByteArray(16, '\0'), Reads::Other},
    {"nul_inside", QByteArray("fal\0se", 6), Reads::Other},
    {"nul_after", QByteArray("false\0", 6), Reads::Other},
    {"mib_of_f", QByteArray(1 << 20, 'f'), Reads::Other},
    {"false_then_mib", "false" + QByteArray(1 << 20, 'x'), Reads::Other},
    {"bound_then_false", kPastBound + "false", Reads::Other},
    {"cr_flood_then_false", kFlood + "false", Reads::Other},
    {"cr_flood_then_falsehood", kFlood + "falsehood", Reads::Other},
    {"false_cr_flood_hood", "false" + kFlood + "hood", Reads::Other},
};

class LevelRead : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelRead, FileAndParserAgreeOnTheWord) {
  const LevelCase& c = GetParam();
  TempCwd cwd;
  fixtures::writeFile(cwd / "lbf.me", c.content);
  const std::string read = media::readLevel();
  EXPECT_EQ(classify(read), c.expected);
  EXPECT_EQ(read, media::parseLevel(c.content.constData(), static_cast<std::size_t>(c.content.size())));
  // A long text is kept only to the point of being "something else".
  EXPECT_LE(read.size(), media::kLevelReadBound + 2);
}

INSTANTIATE_TEST_SUITE_P(Contents, LevelRead, ::testing::ValuesIn(kLevelCases),
                         [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.label); });

TEST(LevelRead, EndlessFileGivesOtherText) {
  TempCwd cwd;
  fs::create_symlink("/dev/zero", cwd / "LBF.ME");
  EXPECT_EQ(classify(media::readLevel()), Reads::Other);
}

TEST(LevelFile, PipeWithNobodyBehindItDoesNotHang) {
  TempCwd cwd;
  ASSERT_EQ(::mkfifo((cwd / "lbf.me").c_str(), 0644), 0);
  EXPECT_EQ(classify(media::readLevel()), Reads::Other);
  EXPECT_THROW(media::writeLevel("true"), media::Error);
}

TEST(LevelRead, MissingOrDirectoryThrowsNamingTheFile) {
  TempCwd cwd;
  for (bool asDirectory : {false, true}) {
    if (asDirectory) fs::create_directory(cwd / "lbf.me");
    try {
      media::readLevel();
      ADD_FAILURE() << "no error, directory=" << asDirectory;
    } catch (const media::Error& e) {
      EXPECT_NE(std::string(e.what()).find("Не удалось прочитать файл lbf.me"), std::string::npos)
          << e.what();
    }
  }
}

struct WriteCase {
  const char* before;  // nullptr: no file yet
  const char* text;
};

class LevelWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(LevelWrite, LeavesExactlyTheWord) {
  const WriteCase& c = GetParam();
  TempCwd cwd;
  if (c.before) fixtures::writeFile(cwd / "lbf.me", c.before);
  media::writeLevel(c.text);
  EXPECT_EQ(fixtures::readFile(cwd / "lbf.me"), QByteArray(c.text));
  EXPECT_EQ(media::readLevel(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Contents, LevelWrite,
                         ::testing::Values(WriteCase{nullptr, "true"}, WriteCase{nullptr, "false"},
                                           WriteCase{"false\r\n", "true"},
                                           WriteCase{"true", "false"},
                                           WriteCase{"a much longer earlier content\n\n", "true"}));

TEST(LevelWrite, WritesTheFileFoundInAnyCase) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "LBF.ME", "false");
  media::writeLevel("true");
  EXPECT_EQ(fixtures::readFile(cwd / "LBF.ME"), "true");
  EXPECT_FALSE(fs::exists(cwd / "lbf.me"));
}

TEST(LevelWrite, WritesThroughALinkAndKeepsIt) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "real", "false\n");
  fs::create_symlink(cwd / "real", cwd / "lbf.me");
  media::writeLevel("true");
  EXPECT_TRUE(fs::is_symlink(cwd / "lbf.me"));
  EXPECT_EQ(fixtures::readFile(cwd / "real"), "true");
}

TEST(LevelWrite, FailureIsReported) {
  TempCwd cwd;
  fs::create_symlink("/dev/full", cwd / "lbf.me");
  try {
    media::writeLevel("true");
    FAIL() << "writing to /dev/full succeeded";
  } catch (const media::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Не удалось записать файл lbf.me: нет места на диске");
  }
}

TEST(LevelWrite, DirectoryInTheWayIsReported) {
  TempCwd cwd;
  fs::create_directory(cwd / "lbf.me");
  EXPECT_THROW(media::writeLevel("true"), media::Error);
}

// A write stopped at its first byte, as a full disk or a kill would stop
// it: the file size limit makes that byte fail with EFBIG, or, with the
// signal left at its default, kills the writer right there.
struct Interruption {
  const char* label;
  bool killed;
};

class InterruptedWrite : public ::testing::TestWithParam<Interruption> {};

TEST_P(InterruptedWrite, LeavesTheOldWordForTheNextGame) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "lbf.me", "true");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, GetParam().killed ? SIG_DFL : SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    try {
      media::writeLevel("false");
    } catch (const media::Error&) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (GetParam().killed) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the failure is reported: " << status;
  }
  EXPECT_EQ(fixtures::readFile(cwd / "lbf.me"), "true");
  EXPECT_EQ(media::readLevel(), "true");
  // The next write finds nothing in its way.
  media::writeLevel("false");
  EXPECT_EQ(fixtures::readFile(cwd / "lbf.me"), "false");
}

INSTANTIATE_TEST_SUITE_P(Ways, InterruptedWrite,
                         ::testing::Values(Interruption{"write_fails", false}, Interruption{"writer_killed", true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(LevelWrite, ReplacesTheFileWholeAndKeepsItsMode) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "Lbf.Me", "false\n");
  fs::permissions(cwd / "Lbf.Me", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  struct stat before {};
  ASSERT_EQ(::stat((cwd / "Lbf.Me").c_str(), &before), 0);
  media::writeLevel("true");
  struct stat after {};
  ASSERT_EQ(::stat((cwd / "Lbf.Me").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written over in place";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(fixtures::readFile(cwd / "Lbf.Me"), "true");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(cwd.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Lbf.Me"}) << "nothing left beside it";
}

// What a new file would change for the player is written in place instead.
TEST(LevelWrite, AFileOfTwoNamesKeepsBoth) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "saved", "false");
  fs::create_hard_link(cwd / "saved", cwd / "lbf.me");
  media::writeLevel("true");
  EXPECT_EQ(fixtures::readFile(cwd / "saved"), "true");
}

// A file of two names is written in place, in steps. Whatever step a kill
// stops it after, the file reads as it did before or as the new word: never
// "truee" nor "false " for the next game to take for the second level.
struct InPlaceCase {
  const char* label;
  QByteArray before;
  const char* word;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.label; }

const InPlaceCase kInPlace[] = {
    {"false_to_true", "false", "true"},
    {"true_to_false", "true", "false"},
    {"same_word", "false", "false"},
    {"spaced_true_to_false", "true  ", "false"},
    {"spaced_false_to_true", "false  ", "true"},
    {"crlf_false_to_true", "false\r\n", "true"},
    {"trailing_cr_true_to_false", "true\r", "false"},
    {"inner_cr_tru_to_false", "tr\ru", "false"},
    {"empty_to_true", "", "true"},
    {"empty_to_false", "", "false"},
    {"one_letter_to_false", "x", "false"},
    {"lone_cr_to_true", "\r", "true"},
    {"ctrl_z_to_false", "\x1a", "false"},
    {"newline_to_false", "\n", "false"},
    {"nul_to_true", QByteArray("\0", 1), "true"},
    {"second_line_to_false", "true\nfalse", "false"},
    {"long_text_to_true", "a much longer earlier content\n\n", "true"},
    {"cr_flood_to_false", QByteArray(100 * 1024, '\r') + "false", "false"},
};

class InPlaceSteps : public ::testing::TestWithParam<InPlaceCase> {};

std::string readingOf(const std::string& bytes) { return media::parseLevel(bytes.data(), bytes.size()); }

TEST_P(InPlaceSteps, EveryStateAKillCanLeaveReadsOldOrNew) {
  const InPlaceCase& c = GetParam();
  std::string file = c.before.toStdString();
  const std::string old = readingOf(file);
  const auto steps = media::inPlaceSteps(file.size(), c.word);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const media::InPlaceStep& step = steps[i];
    if (step.bytes.empty()) {
      ASSERT_LE(step.offset, file.size()) << "a cut only shortens";
      file.resize(step.offset);
    } else {
      if (file.size() < step.offset + step.bytes.size()) file.resize(step.offset + step.bytes.size(), '\0');
      file.replace(step.offset, step.bytes.size(), step.bytes);
    }
    const std::string now = readingOf(file);
    EXPECT_TRUE(now == old || now == c.word)
        << "after step " << i + 1 << " of " << steps.size() << " the file reads \"" << now << "\"";
  }
  EXPECT_EQ(file, c.word) << "the steps end at exactly the word";
}

// The same steps on a real file of two names.
TEST_P(InPlaceSteps, AFileOfTwoNamesEndsAsTheWord) {
  const InPlaceCase& c = GetParam();
  TempCwd cwd;
  fixtures::writeFile(cwd / "saved", c.before);
  fs::create_hard_link(cwd / "saved", cwd / "lbf.me");
  media::writeLevel(c.word);
  EXPECT_EQ(fixtures::readFile(cwd / "saved"), QByteArray(c.word));
  EXPECT_EQ(fs::hard_link_count(cwd / "saved"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Contents, InPlaceSteps, ::testing::ValuesIn(kInPlace),
                         [](const auto& p) { return std::string(p.param.label); });

// A size limit met half way through the word, as a full disk would meet
// it: the file of two names keeps the old word, and the failure is told.
TEST(LevelWrite, AFileOfTwoNamesCutShortKeepsItsWord) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "saved", "true");
  fs::create_hard_link(cwd / "saved", cwd / "lbf.me");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit fourBytes{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &fourBytes);
    try {
      media::writeLevel("false");
    } catch (const media::Error& e) {
      ::_exit(std::string(e.what()) == "Не удалось записать файл lbf.me: превышен предел размера файла" ? 3 : 4);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the failure is told by its cause: " << status;
  EXPECT_EQ(fixtures::readFile(cwd / "saved"), "true");
}

// Runs `check` in a child process, as the player: as root the child first
// becomes nobody (owning the folder), since permissions do not bind root.
// A child that hangs is stopped, so a write that blocks fails instead of
// hanging the suite. Gives what `check` returned ("" when all was well),
// or how the child ended.
std::string inChild(const fs::path& dir, const std::function<std::string()>& check) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(out[0]);
    ::alarm(20);
    if (::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      for (const auto& e : fs::recursive_directory_iterator(dir))
        if (::lchown(e.path().c_str(), kNobody, kNobody) != 0) ::_exit(4);
      if (::chown(dir.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 ||
          ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(4);
    }
    const std::string said = check();
    if (::write(out[1], said.data(), said.size()) < 0) ::_exit(5);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string said;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "the child was stopped by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed: " + std::to_string(status);
  return said;
}

// What writeLevel says, or "" when it wrote.
std::string writeSays(const std::string& text) {
  try {
    media::writeLevel(text);
    return "";
  } catch (const media::Error& e) {
    return e.what();
  }
}

TEST(LevelWrite, AFolderThatTakesNoNewFileIsWrittenInPlace) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "lbf.me", "false");
  EXPECT_EQ(inChild(cwd.path(), [&] {
              fs::permissions(cwd.path(), fs::perms::owner_read | fs::perms::owner_exec);
              const std::string said = writeSays("true");
              fs::permissions(cwd.path(), fs::perms::owner_all);
              return said;
            }),
            "");
  EXPECT_EQ(fixtures::readFile(cwd / "lbf.me"), "true");
}

// On a full disk the new file cannot be made, but the word still fits over
// the old one. Needs a small disk of its own: root mounts one, others skip.
TEST(LevelWrite, AFullDiskStillTakesTheWord) {
  TempCwd cwd;
  if (::geteuid() != 0 || ::mount("tmpfs", cwd.path().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "needs root to mount a small disk";
  fixtures::writeFile(cwd / "lbf.me", "true");
  {
    std::ofstream fill(cwd / "fill");
    const std::string block(4096, 'x');
    while (fill << block && fill.flush()) {
    }
  }
  const std::string said = writeSays("false");
  const QByteArray after = fixtures::readFile(cwd / "lbf.me");
  fs::remove(cwd / "fill");
  fs::remove(cwd / "lbf.me");
  ASSERT_EQ(::umount(cwd.path().c_str()), 0);
  EXPECT_EQ(said, "");
  EXPECT_EQ(after, "false");
}

// A player who made the file read-only pinned a level: it stays, and the
// write fails as a write to it would.
TEST(LevelWrite, AReadOnlyFileIsNotReplaced) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "lbf.me", "true");
  fs::permissions(cwd / "lbf.me", fs::perms::owner_read | fs::perms::group_read);
  struct stat before {};
  ASSERT_EQ(::stat((cwd / "lbf.me").c_str(), &before), 0);
  EXPECT_EQ(inChild(cwd.path(), [] { return writeSays("false"); }),
            "Не удалось записать файл lbf.me: нет доступа");
  struct stat after {};
  ASSERT_EQ(::stat((cwd / "lbf.me").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0440u);
  EXPECT_EQ(fixtures::readFile(cwd / "lbf.me"), "true");
}

// Whatever sits where the new file goes is neither opened nor written
// through: the word still reaches lbf.me, and a file linked from there keeps
// its text.
struct InTheWay {
  const char* label;
  std::function<void(const fs::path& temp, const fs::path& elsewhere)> plant;
  bool ours;  // a leftover of our own, cleared away
};

void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.label; }

const InTheWay kInTheWay[] = {
    {"pipe", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); }, false},
    {"hard_link", [](const fs::path& t, const fs::path& e) { fs::create_hard_link(e, t); }, false},
    {"link_to_a_file", [](const fs::path& t, const fs::path& e) { fs::create_symlink(e, t); }, false},
    {"link_loop", [](const fs::path& t, const fs::path&) { fs::create_symlink(t, t); }, false},
    {"link_to_nowhere", [](const fs::path& t, const fs::path& e) { fs::create_symlink(e.string() + ".gone", t); }, false},
    {"folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }, false},
    {"device", [](const fs::path& t, const fs::path&) { fs::create_symlink("/dev/full", t); }, false},
    {"leftover_of_a_kill", [](const fs::path& t, const fs::path&) { fixtures::writeFile(t, "fa"); }, true},
};

class SomethingInTheWay : public ::testing::TestWithParam<InTheWay> {};

TEST_P(SomethingInTheWay, NeitherBlocksNorWritesThrough) {
  TempCwd cwd;
  fs::create_directory(cwd / "elsewhere");
  const fs::path elsewhere = cwd / "elsewhere" / "keep";
  fixtures::writeFile(elsewhere, "precious");
  fixtures::writeFile(cwd / "lbf.me", "true");
  const fs::path temp = cwd / ".lbf.me.new";
  GetParam().plant(temp, elsewhere);
  if (HasFatalFailure()) return;
  EXPECT_EQ(inChild(cwd.path(), [] { return writeSays("false"); }), "");
  EXPECT_EQ(fixtures::readFile(cwd / "lbf.me"), "false");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cwd / "lbf.me")));
  EXPECT_EQ(fixtures::readFile(elsewhere), "precious");
  // What was not ours stays as it was; our own leftover is gone.
  EXPECT_EQ(fs::exists(fs::symlink_status(temp)), !GetParam().ours);
}

INSTANTIATE_TEST_SUITE_P(Things, SomethingInTheWay, ::testing::ValuesIn(kInTheWay),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
