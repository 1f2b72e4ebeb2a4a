// timpa-pack never writes the pack over a file it is made from: named as
// the output itself, or reached through a link, a hard link or a linked
// folder, the file is named, and every file is left as it was.
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

struct OwnInput {
  const char* label;
  // Makes the input folder's odd part and gives the output's path; `in` is
  // the input folder, `spare` a folder beside it.
  std::function<QString(const QString& in, const QString& spare)> output;
  const char* named;  // the input the message names
};

void PrintTo(const OwnInput& c, std::ostream* os) { *os << c.label; }

bool symlinkTo(const QString& target, const QString& link) {
  return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// Every file under `dir`, links not followed, with its bytes.
std::map<QString, QByteArray> contents(const QString& dir) {
  std::map<QString, QByteArray> files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[path] = readBytes(path);
  }
  return files;
}

const OwnInput kOwn[] = {
    {"a_face_named_as_the_output", [](const QString& in, const QString&) { return in + "/01.png"; }, "01.png"},
    {"a_sound_named_as_the_output", [](const QString& in, const QString&) { return in + "/rotate.wav"; },
     "rotate.wav"},
    {"a_link_to_the_back",
     [](const QString& in, const QString& spare) {
       EXPECT_TRUE(symlinkTo(in + "/back.png", spare + "/blq.dll"));
       return spare + "/blq.dll";
     },
     "back.png"},
    {"a_hard_link_of_a_background",
     [](const QString& in, const QString& spare) {
       EXPECT_EQ(::link(QFile::encodeName(in + "/backfon1.bmp").constData(),
                        QFile::encodeName(spare + "/blq.dll").constData()),
                 0);
       return spare + "/blq.dll";
     },
     "backfon1.bmp"},
    {"a_face_through_a_linked_folder",
     [](const QString& in, const QString& spare) {
       EXPECT_TRUE(symlinkTo(in, spare + "/photos"));
       return spare + "/photos/05.png";
     },
     "05.png"},
    {"a_picture_at_twice_the_size",
     [](const QString& in, const QString&) {
       save(in + "/backfon2@2x.png", solid({792, 432}, Qt::darkBlue));
       return in + "/backfon2@2x.png";
     },
     "backfon2@2x.png"},
    {"a_picture_left_out_beside_numbered_faces",
     [](const QString& in, const QString&) {
       save(in + "/holiday.png", solid({64, 48}, Qt::darkCyan));
       return in + "/holiday.png";
     },
     "holiday.png"},
    {"a_face_that_links_to_the_output",
     [](const QString& in, const QString& spare) {
       QFile::rename(in + "/12.bmp", spare + "/photo.bmp");
       EXPECT_TRUE(symlinkTo(spare + "/photo.bmp", in + "/12.bmp"));
       return spare + "/photo.bmp";
     },
     "12.bmp"},
};

class OwnInputs : public PackFolder, public ::testing::WithParamInterface<OwnInput> {};

TEST_P(OwnInputs, AreNeverWrittenOver) {
  const OwnInput& c = GetParam();
  writeNumberedFaces(in());
  writeExtras(in());
  const QString output = c.output(in(), outDir());
  if (HasFailure()) return;
  const auto before = contents(in()), spareBefore = contents(outDir());

  const PackRun r = runPack({in(), output});
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("тот же файл, что «%1»").arg(c.named))) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains(QString::fromUtf8("собран"))) << r.out.toStdString();
  EXPECT_EQ(contents(in()), before) << "an input was changed";
  EXPECT_EQ(contents(outDir()), spareBefore) << "something was written beside it";
}

INSTANTIATE_TEST_SUITE_P(Builder, OwnInputs, ::testing::ValuesIn(kOwn),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace tools_test
