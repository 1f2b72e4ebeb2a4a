// The build writes the level file lbf.me only when it is missing, so a
// rebuild never takes a player's level away.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_reader.h"

namespace tools_test {
namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int runLevelScript(const QString& file) {
  QProcess p;
  p.start(TIMPA_CMAKE, {"-DLEVEL_FILE=" + file, "-P", TIMPA_LEVEL_SCRIPT});
  if (!p.waitForFinished(60000)) return -1;  // a hang guard only
  return p.exitCode();
}

TEST(LevelFile, WrittenAsFalseWhenMissingAndKeptWhenPresent) {
  QTemporaryDir dir(QDir::currentPath() + "/level-XXXXXX");
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.path() + "/lbf.me";

  ASSERT_EQ(runLevelScript(file), 0);
  EXPECT_EQ(contents(file), QByteArray("false"));  // exactly, no line break

  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("true");
  }
  ASSERT_EQ(runLevelScript(file), 0);
  EXPECT_EQ(contents(file), QByteArray("true"));
}

TEST(LevelFile, TheGameFolderHasOne) {
  // Its word belongs to whoever last played there, but it must exist.
  EXPECT_TRUE(QFile::exists(gameDir() + "/lbf.me"));
}

}  // namespace
}  // namespace tools_test
