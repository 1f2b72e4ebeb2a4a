// timpa-pack among odd files: a pipe, a device, a link loop or a folder
// where a piece or the pack belongs is refused by name, never read without
// end nor replaced; a hard link is an ordinary file.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

enum class Kind { Pipe, Device, Endless, HardLink, LinkLoop, LinkToPipe, Folder };

struct OddCase {
  const char* label;
  const char* name;  // in the input folder, or "out" for the pack itself
  Kind kind;
  const char* says;  // a piece of the message; nullptr: the pack is built
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.label; }

// Puts `kind` at `path`; false when only root may (a device node).
bool plant(const QString& path, Kind kind, const QString& spare) {
  const QByteArray p = QFile::encodeName(path);
  QFile::remove(path);
  switch (kind) {
    case Kind::Pipe: return ::mkfifo(p.constData(), 0644) == 0;
    case Kind::Device:
      if (::geteuid() != 0) return false;
      return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;  // as /dev/full
    case Kind::Endless: return ::symlink("/dev/zero", p.constData()) == 0;
    case Kind::HardLink: return ::link(QFile::encodeName(spare).constData(), p.constData()) == 0;
    case Kind::LinkLoop: return ::symlink(p.constData(), p.constData()) == 0;
    case Kind::LinkToPipe: {
      const QByteArray pipe = QFile::encodeName(spare + ".pipe");
      return ::mkfifo(pipe.constData(), 0644) == 0 && ::symlink(pipe.constData(), p.constData()) == 0;
    }
    case Kind::Folder: return QDir().mkdir(path);
  }
  return false;
}

const OddCase kOdd[] = {
    {"pipe_for_a_face", "07.png", Kind::Pipe, "«07.png» не прочитан: это канал (FIFO)"},
    {"link_to_a_pipe_for_the_back", "back.png", Kind::LinkToPipe, "«back.png» не прочитан: это канал (FIFO)"},
    {"endless_sound", "rotate.wav", Kind::Endless, "«rotate.wav» не прочитан: это устройство"},
    {"device_for_a_sound", "kare.wav", Kind::Device, "«kare.wav» не прочитан: это устройство"},
    {"link_loop_for_a_background", "backfon1.bmp", Kind::LinkLoop, "«backfon1.bmp» не прочитан: ссылка ведёт по кругу"},
    {"folder_for_a_face", "04.bmp", Kind::Folder, "«04.bmp» не прочитан: это папка"},
    {"hard_link_for_a_face", "06.bmp", Kind::HardLink, nullptr},
    {"pipe_for_the_pack", "out", Kind::Pipe, "только поверх обычного файла"},
    {"device_for_the_pack", "out", Kind::Device, "только поверх обычного файла"},
    {"link_to_a_device_for_the_pack", "out", Kind::Endless, "только поверх обычного файла"},
    {"folder_for_the_pack", "out", Kind::Folder, "только поверх обычного файла"},
    {"hard_link_for_the_pack", "out", Kind::HardLink, nullptr},
};

class OddFiles : public PackFolder, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddFiles, AreRefusedByNameAndLeftAlone) {
  const OddCase& c = GetParam();
  writeNumberedFaces(in());
  writeExtras(in());
  const bool forPack = QByteArray(c.name) == "out";
  const QString where = forPack ? out() : in() + "/" + c.name;
  // The spare: what a hard link shares its data with.
  const QString spare = outDir() + "/../spare";
  if (forPack)
    writeBytes(spare, "an older pack");
  else
    ASSERT_TRUE(QFile::copy(where, spare));
  if (!plant(where, c.kind, spare)) GTEST_SKIP() << "a device node needs root";
  const QFileInfo before(where);

  const PackRun r = runPack({in(), out()});
  if (!c.says) {
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readPack(out()).size(), packEntryNames().size());
    if (forPack) {
      EXPECT_EQ(readBytes(spare), "an older pack") << "the other name keeps its file";
    }
    return;
  }
  EXPECT_NE(r.code, 0);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
  // Nothing was put in its place.
  const QFileInfo after(where);
  EXPECT_EQ(after.isSymLink(), before.isSymLink());
  EXPECT_EQ(after.isFile(), before.isFile());
  EXPECT_EQ(after.isDir(), before.isDir());
  EXPECT_FALSE(forPack && !before.isSymLink() && after.isFile());
}

INSTANTIATE_TEST_SUITE_P(Builder, OddFiles, ::testing::ValuesIn(kOdd),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace tools_test
