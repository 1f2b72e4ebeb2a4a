// results.csv when something gets in the way of a write: a full disk or a
// file-size limit met part way through a line, another game ending at the
// same moment, a lock held by something else, and stderr read by nobody.
// The file keeps only whole lines, one header, and the game goes on.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <functional>

#include "media/oserror.h"
#include "progress/store.h"

#include "store_files.h"

namespace {

using progress::Game;

Game game(int points) {
  return {QStringLiteral("2026-12-16T18:05:00+03:00"), 1, 95, 40, 18, points,
          QStringLiteral("Отлично, но подозрительно быстро.")};
}

using store_files::read;
using store_files::write;

// The rows a spreadsheet sees: a quote left open takes the line ends after
// it into its field, and the lines with them.
int csvRows(const QByteArray& data) {
  int rows = 0;
  bool quoted = false, inRow = false;
  for (const char c : data) {
    if (c == '"') quoted = !quoted;
    if (c == '\n' && !quoted) {
      ++rows;
      inRow = false;
    } else {
      inRow = true;
    }
  }
  return rows + (inRow ? 1 : 0);
}

// The file-size limit for the scope, as `ulimit -f` sets it for a game.
class SizeLimit {
 public:
  explicit SizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    const rlimit limit{bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

struct CutShort {
  const char* name;
  QByteArray before;  // empty: no file yet
  qsizetype room;     // bytes the limit leaves past the file's end
};

void PrintTo(const CutShort& c, std::ostream* os) { *os << c.name; }

const QByteArray kOne = progress::header() + progress::csvLine(game(90));

const CutShort kCutShort[] = {
    {"inside the header of a new file", {}, 20},
    {"inside the record, 40 of its bytes", kOne, 40},
    {"all but its newline", kOne, progress::csvLine(game(133)).size() - 1},
    {"at its first byte", kOne, 0},
    {"after the newline that ends a torn line", kOne + "2026-12-17T09:0", 1},
};

class CutShortWrite : public ::testing::TestWithParam<CutShort> {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("results.csv"));
};

TEST_P(CutShortWrite, LeavesTheFileAsItWasAndTheNextGameWhole) {
  // Without this the limit ends the test as it would end the game.
  media::ignoreWriteSignals();
  const CutShort& c = GetParam();
  if (!c.before.isEmpty()) write(path, c.before);
  QString error;
  bool written = false;
  {
    const SizeLimit limit(static_cast<rlim_t>(c.before.size() + c.room));
    written = progress::appendRecord(path, game(133), error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, QStringLiteral("превышен предел размера файла, файл оставлен как был"));
  EXPECT_EQ(read(path), c.before) << "part of a line was kept";
  // The next game, with room again, is a row of its own for any reader.
  ASSERT_TRUE(progress::appendRecord(path, game(140), error)) << error.toStdString();
  const QByteArray after = read(path);
  EXPECT_EQ(progress::readRecords(path).size(), c.before.isEmpty() ? 1u : 2u);
  EXPECT_EQ(csvRows(after), after.count('\n')) << after.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Store, CutShortWrite, ::testing::ValuesIn(kCutShort));

// A disk that really fills up part way through the line: the record would
// need a page the disk no longer has. Root mounts a small disk; others skip.
TEST(FullDisk, APartLineIsTakenBackAndTold) {
  QTemporaryDir dir;
  const QByteArray where = QFile::encodeName(dir.path());
  if (::geteuid() != 0 || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "needs root to mount a small disk";
  const QString path = dir.filePath(QStringLiteral("results.csv"));
  // The file ends 40 bytes short of its page: the rest of the line needs
  // the next one.
  QByteArray before = kOne;
  while (before.size() + progress::csvLine(game(90)).size() < 4096 - 40) before += progress::csvLine(game(90));
  before += QByteArray(4096 - 40 - before.size() - 1, 'x') + "\n";
  write(path, before);
  {
    QFile fill(dir.filePath(QStringLiteral("fill")));
    fill.open(QIODevice::WriteOnly);
    const QByteArray block(4096, 'x');
    while (fill.write(block) == block.size() && fill.flush()) {
    }
  }
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QObject window;
  ::testing::internal::CaptureStderr();
  progress::recordFinishedGame(window, game(133));
  const std::string said = ::testing::internal::GetCapturedStderr();
  QDir::setCurrent(old);
  const QByteArray after = read(path);
  QFile::remove(dir.filePath(QStringLiteral("fill")));
  QFile::remove(path);
  ASSERT_EQ(::umount(where.constData()), 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(said, "timpa: игра не записана в results.csv: нет места на диске, файл оставлен как был\n");
}

// Two games ending at the same moment, each the first game of a new file:
// one header between them, and both games.
TEST(TwoGamesAtOnce, OneHeaderAndBothRecords) {
  QTemporaryDir dir;
  constexpr int kTrials = 100;
  int doubled = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const QString path = dir.filePath(QStringLiteral("results%1.csv").arg(trial));
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t games[2];
    for (pid_t& child : games) {
      child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(start[1]);
        char go = 0;
        (void)!::read(start[0], &go, 1);  // both wait for the same moment
        QString error;
        ::_exit(progress::appendRecord(path, game(133), error) ? 0 : 1);
      }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : games) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const QByteArray after = read(path);
    doubled += after.count(progress::header()) != 1;
    ASSERT_EQ(progress::readRecords(path).size(), 2u) << after.toStdString();
    EXPECT_TRUE(after.startsWith(progress::header())) << after.toStdString();
  }
  EXPECT_EQ(doubled, 0) << "of " << kTrials << " trials";
}

// Something else holding the lock and never letting go is waited for only
// a moment: the game is kept all the same.
TEST(HeldLock, IsWaitedForAMomentNotForEver) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("results.csv"));
  write(path, kOne);
  QFile holder(path);
  ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
  ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);
  QString error;
  EXPECT_TRUE(progress::appendRecord(path, game(133), error)) << error.toStdString();
  EXPECT_EQ(read(path), kOne + progress::csvLine(game(133)));
}

// Where the game's own words go nowhere, or its file is past the size
// limit, the write fails and the game goes on: a child stands for the game,
// and must end by its own exit, not by a signal.
struct Hostile {
  const char* name;
  std::function<void(const QString& dir)> arrange;  // in the child, before the record
  QByteArray before;  // empty: no file to look at afterwards
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

void closedPipeAsStderr() {
  int p[2];
  if (::pipe(p) != 0) ::_exit(5);
  ::close(p[0]);
  ::dup2(p[1], STDERR_FILENO);
}

const Hostile kHostile[] = {
    {"stderr a closed pipe, the write failing",
     [](const QString& d) {
       QFile::remove(d + "/results.csv");
       QDir(d).mkdir(QStringLiteral("results.csv"));
       closedPipeAsStderr();
     },
     {}},
    {"a file-size limit below the file's size",
     [](const QString&) {
       const rlimit limit{static_cast<rlim_t>(kOne.size() - 1), RLIM_INFINITY};
       ::setrlimit(RLIMIT_FSIZE, &limit);
     },
     kOne},
    {"both at once",
     [](const QString&) {
       const rlimit limit{16, RLIM_INFINITY};
       ::setrlimit(RLIMIT_FSIZE, &limit);
       closedPipeAsStderr();
     },
     kOne},
};

class HostileSurroundings : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileSurroundings, AFailedWriteIsAnErrorNotTheEnd) {
  const Hostile& h = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("results.csv"));
  if (!h.before.isEmpty()) write(path, h.before);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As the game's first step does.
    media::ignoreWriteSignals();
    if (!QDir::setCurrent(dir.path())) ::_exit(6);
    h.arrange(dir.path());
    QObject window;
    progress::recordFinishedGame(window, game(133));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : std::to_string(status));
  if (h.before.isEmpty()) return;
  EXPECT_EQ(read(path), h.before);
}

INSTANTIATE_TEST_SUITE_P(Store, HostileSurroundings, ::testing::ValuesIn(kHostile));

}  // namespace
