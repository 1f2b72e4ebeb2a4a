// timpa-art writes over nothing it did not make: it clears only what its
// marker names, never through a link, and leaves a player's own fon.wav.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

struct ArtRun {
  int code = -1;
  QString err;
};

ArtRun runArt(const QString& out) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(TIMPA_ART, {out});
  ArtRun r;
  // A guard against a hang, not a measure of speed.
  if (!p.waitForFinished(240000)) {
    p.kill();
    p.waitForFinished();
    ADD_FAILURE() << "timpa-art did not finish";
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

struct Owned {
  const char* label;
  // Lays out the output folder `out`, with `aside` for anything beside it;
  // gives the player's file that must be left as it was.
  std::function<QString(const QString& out, const QString& aside)> lay;
  const char* says;
};

void PrintTo(const Owned& c, std::ostream* os) { *os << c.label; }

const Owned kOwned[] = {
    {"a_level_folder_linking_to_a_marked_one",
     [](const QString& out, const QString& aside) {
       writeBytes(aside + "/.timpa-art", "");
       writeBytes(aside + "/photo.jpg", "the only copy");
       EXPECT_EQ(::symlink(QFile::encodeName(aside).constData(), QFile::encodeName(out + "/level1").constData()), 0);
       return aside + "/photo.jpg";
     },
     "level1 is a link"},
    {"a_photo_in_a_level_folder_it_made",
     [](const QString& out, const QString&) {
       QDir().mkpath(out + "/level2");
       writeBytes(out + "/level2/.timpa-art", "");
       writeBytes(out + "/level2/01.png", "an old face");
       writeBytes(out + "/level2/photo.jpg", "the only copy");
       return out + "/level2/photo.jpg";
     },
     "level2 holds files timpa-art did not make: photo.jpg"},
    {"a_players_own_music",
     [](const QString& out, const QString&) {
       writeBytes(out + "/fon.wav", "RIFF my own music");
       return out + "/fon.wav";
     },
     "fon.wav was not made by timpa-art: left as it is"},
};

class ArtOutput : public ::testing::TestWithParam<Owned> {};

TEST_P(ArtOutput, LeavesWhatItDidNotMake) {
  const Owned& c = GetParam();
  QTemporaryDir tmp(QDir::currentPath() + "/art-XXXXXX");
  ASSERT_TRUE(tmp.isValid());
  const QString out = tmp.path() + "/out", aside = tmp.path() + "/aside";
  ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(aside));
  const QString theirs = c.lay(out, aside);
  if (HasFailure()) return;
  const QByteArray before = readBytes(theirs);

  const ArtRun r = runArt(out);
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
  EXPECT_EQ(readBytes(theirs), before) << "the player's file was changed";
  EXPECT_TRUE(QFile::exists(theirs));
}

INSTANTIATE_TEST_SUITE_P(Art, ArtOutput, ::testing::ValuesIn(kOwned),
                         [](const auto& p) { return std::string(p.param.label); });

// A rerun takes its own files for its own, the music included.
TEST(ArtOutputRerun, WritesOverItsOwnOutput) {
  QTemporaryDir tmp(QDir::currentPath() + "/art-XXXXXX");
  ASSERT_TRUE(tmp.isValid());
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const ArtRun r = runArt(tmp.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("timpa-art:")) << r.err.toStdString();
    EXPECT_TRUE(readBytes(tmp.path() + "/fon.wav").startsWith("RIFF"));
    EXPECT_EQ(QDir(tmp.path() + "/level1").entryList(QDir::Files).size(), 45);
  }
}

}  // namespace
}  // namespace tools_test
