// results.csv on disk: appended to, never rewritten, and a write that fails
// reported once on stderr without stopping anything.
#include "progress/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <functional>

#include "store_files.h"

namespace {

using progress::Game;

// Only the points vary, so a test tells one game from another by them. The stamp is well formed,
// which the reader requires before it counts a line as a game.
Game game(int points) {
  return {QStringLiteral("2026-12-16T18:05:00+03:00"),
          1,
          95,
          40,
          18,
          points,
          QStringLiteral("Отлично")};
}

using store_files::read;
using store_files::write;

// Each test gets a temporary folder of its own, removed with the fixture, so results.csv does not
// exist until the test or the store creates it.
class Store : public ::testing::Test {
 protected:
  QString path(const char* name = "results.csv") const {
    return dir.filePath(QString::fromUtf8(name));
  }
  QTemporaryDir dir;
};

// The second append finds a file that already has content and must add its line alone. The
// expected bytes come from header() and csvLine(), so this checks order and count, not the format
// of a line.
TEST_F(Store, NewFileGetsTheHeaderOnceAndEachGameOneLine) {
  QString error;
  ASSERT_TRUE(progress::appendRecord(path(), game(133), error)) << error.toStdString();
  ASSERT_TRUE(progress::appendRecord(path(), game(140), error)) << error.toStdString();
  EXPECT_EQ(read(path()),
            progress::header() + progress::csvLine(game(133)) + progress::csvLine(game(140)));
}

TEST_F(Store, AppendsAfterWhatIsThereAndNeverRewritesIt) {
  // A player's own notes and a spreadsheet's edits stay byte for byte.
  const QByteArray before = "my own notes;\r\nnot a record at all\n" + progress::csvLine(game(90));
  // The file starts without a header, and none may be added, because it is not empty. Of its three
  // lines only the last parses as a game, so with the appended one the reader finds 2.
  write(path(), before);
  QString error;
  ASSERT_TRUE(progress::appendRecord(path(), game(133), error));
  EXPECT_EQ(read(path()), before + progress::csvLine(game(133)));
  EXPECT_EQ(progress::readRecords(path()).size(), 2u);
}

TEST_F(Store, EndsALineTornByACrashBeforeAppending) {
  // The last line stops inside its stamp and has no newline. Appending straight after it would
  // fuse the new game with the fragment and lose both. The store writes a newline first, so the
  // fragment stays as a line the reader skips, and the games left are 90 and 133.
  const QByteArray torn = progress::header() + progress::csvLine(game(90)) + "2026-12-16T18:0";
  write(path(), torn);
  QString error;
  ASSERT_TRUE(progress::appendRecord(path(), game(133), error));
  EXPECT_EQ(read(path()), torn + "\n" + progress::csvLine(game(133)));
  const std::vector<Game> games = progress::readRecords(path());
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[1].points, 133);
}

TEST_F(Store, MissingFileReadsAsNoGames) {
  EXPECT_TRUE(progress::readRecords(path()).empty());
  EXPECT_TRUE(progress::readRecords(dir.path()).empty());  // a folder by that name
}

struct Failure {
  const char* name;
  // An empty path means the failure cannot be arranged for this user, and the test is skipped.
  std::function<QString(const QString& dir)> prepare;  // returns the path to write
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class FailingWrite : public ::testing::TestWithParam<Failure> {};

TEST_P(FailingWrite, ReturnsFalseWithTheCause) {
  QTemporaryDir dir;
  const QString where = GetParam().prepare(dir.path());
  if (where.isEmpty()) GTEST_SKIP() << "root writes into read-only folders";
  QString error;
  EXPECT_FALSE(progress::appendRecord(where, game(133), error));
  // Only the presence of a cause is checked here, since each case fails for a different reason.
  EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Store, FailingWrite,
    ::testing::Values(Failure{"the name is a folder",
                              [](const QString& d) {
                                // A folder cannot be opened for writing even by root, so this case
                                // needs no skip.
                                QDir(d).mkdir(QStringLiteral("results.csv"));
                                return d + "/results.csv";
                              }},
                      Failure{"the folder is gone",
                              [](const QString& d) { return d + "/gone/results.csv"; }},
                      Failure{"the disk is full",
                              [](const QString& d) {
                                // On Linux /dev/full opens normally and refuses each write with
                                // "no space left", so the failure shows up only once bytes are
                                // sent, not at the open.
                                QFile::link(QStringLiteral("/dev/full"), d + "/results.csv");
                                return d + "/results.csv";
                              }},
                      Failure{"the folder is read-only", [](const QString& d) {
                                ::chmod(QFile::encodeName(d).constData(), 0555);
                                // Root passes the permission check despite mode 0555, so the
                                // append would succeed. The empty path reports that.
                                return ::access(QFile::encodeName(d).constData(), W_OK) == 0
                                           ? QString()
                                           : d + "/results.csv";
                              }}));

TEST(Stamp, LocalTimeWithItsOffset) {
  const QDate day(2026, 12, 16);
  const QTime at(18, 5, 9);
  EXPECT_EQ(progress::stampOf(QDateTime(day, at, QTimeZone(3 * 3600))),
            QStringLiteral("2026-12-16T18:05:09+03:00"));
  // An offset of -9000 seconds is -02:30: the sign belongs to hours and minutes together. Rounding
  // the hours down instead would give -3.
  EXPECT_EQ(progress::stampOf(QDateTime(day, at, QTimeZone(-(2 * 3600 + 1800)))),
            QStringLiteral("2026-12-16T18:05:09-02:30"));
  EXPECT_EQ(progress::stampOf(QDateTime(day, at, QTimeZone::utc())),
            QStringLiteral("2026-12-16T18:05:09+00:00"));
}

// The hook the result window calls: once per game, in the working directory.
class Recording : public Store {
 protected:
  // recordFinishedGame takes no path and writes to the working directory, so the test moves into
  // the fixture's folder. The base class has already created dir by this point.
  Recording() : old(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
  // This runs before the base class destroys dir, so the process has left the folder by the time
  // it is removed.
  ~Recording() override { QDir::setCurrent(old); }
  QString old;
};

TEST_F(Recording, KeepsAGameOnceHoweverOftenItsWindowOpens) {
  // The window object is what marks a game as kept, not the game's contents: the second call with
  // firstGame adds nothing, while secondGame gets its own line.
  QObject firstGame, secondGame;
  progress::recordFinishedGame(firstGame, game(133));
  progress::recordFinishedGame(firstGame, game(133));  // shown again after a close request
  progress::recordFinishedGame(secondGame, game(90));
  const std::vector<Game> games = progress::readRecords(path());
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].points, 133);
  EXPECT_EQ(games[1].points, 90);
}

TEST_F(Recording, StampsTheGameWhenItHasNoStamp) {
  QObject window;
  Game g = game(133);
  g.stamp.clear();
  progress::recordFinishedGame(window, g);
  const std::vector<Game> games = progress::readRecords(path());
  ASSERT_EQ(games.size(), 1u);  // the reader takes only a well-formed stamp
}

TEST_F(Recording, AFailedWriteSaysSoOnceOnStderr) {
  // A folder under the file's name makes both calls unable to write.
  QDir(dir.path()).mkdir(QStringLiteral("results.csv"));
  QObject window;
  ::testing::internal::CaptureStderr();
  progress::recordFinishedGame(window, game(133));
  progress::recordFinishedGame(window, game(133));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("results.csv"), std::string::npos) << said;
  // One newline means one message: the second call for the same window stays silent even though
  // the first one failed.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
