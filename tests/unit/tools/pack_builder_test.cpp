// timpa-pack, run as a player would run it, on folders made here.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

class PackBuilder : public PackFolder {};

TEST_F(PackBuilder, EighteenOddPicturesInNameOrderPlusBaseMakeAFullPack) {
  // Made last-first, mixed formats and sizes, so neither the order of
  // creation nor the format decides which face a picture becomes.
  // (6 × 300 and 300 × 6 are thin, yet leave a pixel or two on the card.)
  const QSize sizes[] = {{13, 13}, {640, 480}, {71, 121}, {6, 300}, {300, 6}, {99, 100}};
  for (int k = 18; k >= 1; --k)
    save(in() + QString("/photo-%1.%2").arg(QChar('a' + k - 1)).arg(k % 3 ? "png" : "bmp"),
         solid(sizes[k % 6], faceColour(k)));
  const QString base = gameDir() + "/blq.dll";

  const PackRun r = runPack({"--base", base, in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();

  const PackEntries made = readPack(out());
  const PackEntries original = readPack(base);
  QStringList names;
  for (const auto& [name, data] : made) names << name;
  names.sort();
  // Only the 640 x 480 photos (faces 1, 7, 13) have the pixels for a face at
  // twice the size; the rest at twice the size comes with the base's pieces.
  QStringList expected = packEntryNames();
  expected << "RCDATA/R001@2x" << "RCDATA/R007@2x" << "RCDATA/R0013@2x" << "RCDATA/rub@2x"
           << "BITMAP/backfon1@2x" << "BITMAP/backfon2@2x";
  expected.sort();
  EXPECT_EQ(names, expected);
  for (int k = 1; k <= 18; ++k) {
    SCOPED_TRACE(k);
    const QString entry = QString("RCDATA/R00%1").arg(k);
    ASSERT_TRUE(made.count(entry));
    EXPECT_EQ(decode(made.at(entry), "JPG").size(), QSize(71, 121));
    EXPECT_TRUE(near(centreOf(made, k), faceColour(k))) << centreOf(made, k).name().toStdString();
  }
  for (const char* taken : {"RCDATA/rub", "BITMAP/backfon1", "BITMAP/backfon2", "WAVE/rotate", "WAVE/strik", "WAVE/kare"}) {
    ASSERT_TRUE(made.count(taken) && original.count(taken)) << taken;
    EXPECT_EQ(made.at(taken), original.at(taken)) << taken;
  }
}

TEST_F(PackBuilder, BaseMayBeThePackItReplaces) {
  // "timpa-pack --base blq.dll photos blq.dll": everything taken from the
  // base must be read before the new pack takes its name.
  ASSERT_TRUE(QFile::copy(gameDir() + "/blq.dll", out()));
  const PackEntries original = readPack(out());
  writeNumberedFaces(in());

  const PackRun r = runPack({"--base", out(), in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  // The base's faces at twice the size went with its faces, and these
  // small ones have not the pixels for faces of their own at that size.
  EXPECT_EQ(made.size(), original.size() - 18);
  EXPECT_TRUE(near(centreOf(made, 7), faceColour(7)));
  for (const char* taken : {"RCDATA/rub", "BITMAP/backfon1", "WAVE/kare"}) {
    ASSERT_TRUE(made.count(taken) && original.count(taken)) << taken;
    EXPECT_EQ(made.at(taken), original.at(taken)) << taken;
  }
}

TEST_F(PackBuilder, PicturesAreCroppedToTheMiddleNotSquashed) {
  writeNumberedFaces(in());
  writeExtras(in());
  // 01: wide, red | green | blue side by side; 02: tall, the same top to bottom.
  QImage wide(300, 100, QImage::Format_RGB32), tall(100, 300, QImage::Format_RGB32);
  {
    QPainter p(&wide);
    p.fillRect(0, 0, 100, 100, Qt::red);
    p.fillRect(100, 0, 100, 100, Qt::green);
    p.fillRect(200, 0, 100, 100, Qt::blue);
  }
  {
    QPainter p(&tall);
    p.fillRect(0, 0, 100, 100, Qt::red);
    p.fillRect(0, 100, 100, 100, Qt::green);
    p.fillRect(0, 200, 100, 100, Qt::blue);
  }
  QFile::remove(in() + "/01.png");
  QFile::remove(in() + "/02.bmp");
  save(in() + "/01.png", wide);
  save(in() + "/02.bmp", tall);
  // 03: transparent but for a dot; what shows through must be white, not black.
  QImage clear(50, 50, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  clear.setPixelColor(25, 25, Qt::black);
  QFile::remove(in() + "/03.png");
  save(in() + "/03.png", clear);

  const PackRun r = runPack({"--crop", in(), out()});  // edge to edge, as it was before the card
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  const QImage one = decode(made.at("RCDATA/R001"), "JPG");
  const QImage two = decode(made.at("RCDATA/R002"), "JPG");
  const QImage three = decode(made.at("RCDATA/R003"), "JPG");
  ASSERT_FALSE(one.isNull() || two.isNull() || three.isNull());

  // Wide: scaled to the height, so only the green middle remains.
  for (int x : {2, 35, 68}) EXPECT_TRUE(near(one.pixelColor(x, 60), Qt::green)) << "x " << x;
  // Tall: scaled to the width; a squashed picture would turn red by y = 30.
  const struct {
    int y;
    QColor colour;
  } rows[] = {{8, Qt::red}, {32, Qt::green}, {60, Qt::green}, {88, Qt::green}, {112, Qt::blue}};
  for (const auto& row : rows)
    EXPECT_TRUE(near(two.pixelColor(35, row.y), row.colour))
        << "y " << row.y << ": " << two.pixelColor(35, row.y).name().toStdString();
  EXPECT_TRUE(near(three.pixelColor(3, 3), Qt::white)) << three.pixelColor(3, 3).name().toStdString();
  EXPECT_EQ(decode(made.at("RCDATA/rub"), "JPG").size(), QSize(73, 121));
}

// Folders of numbered faces, changed so that a wrong reading of the names
// would take another picture for some face.
struct Naming {
  const char* label;
  std::function<void(const QString& dir)> alter;
  bool quiet;  // every picture is used: no "not used" warning
};

class PackBuilderNaming : public PackBuilder, public ::testing::WithParamInterface<Naming> {};

TEST_P(PackBuilderNaming, EachNumberedPictureBecomesItsFace) {
  writeNumberedFaces(in());
  writeExtras(in());
  GetParam().alter(in());
  if (HasFatalFailure()) return;

  const PackRun r = runPack({in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  if (GetParam().quiet) {
    // These faces are all too small for faces at twice the size: that one line only.
    QStringList said = r.err.split('\n', Qt::SkipEmptyParts);
    said.removeIf([](const QString& line) { return line.contains(QString::fromUtf8("малы для лиц вдвое крупнее")); });
    EXPECT_TRUE(said.isEmpty()) << r.err.toStdString();
  }
  const PackEntries made = readPack(out());
  for (int k = 1; k <= 18; ++k)
    EXPECT_TRUE(near(centreOf(made, k), faceColour(k))) << "face " << k << " is " << centreOf(made, k).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PackBuilderNaming,
    ::testing::Values(
        // Eighteen more pictures that would be taken in name order if the
        // numbered ones did not count first.
        Naming{"numbered_names_win_over_other_pictures",
               [](const QString& dir) {
                 for (int k = 1; k <= 18; ++k)
                   save(dir + QString("/a-%1.png").arg(k, 2, 10, QChar('0')), solid({20, 20}, Qt::white));
               },
               false},
        Naming{"faces_numbered_without_the_leading_zero",
               [](const QString& dir) {
                 for (int k = 1; k <= 9; ++k) {
                   const QString ext = k % 2 ? "png" : "bmp";
                   ASSERT_TRUE(QFile::rename(dir + QString("/0%1.%2").arg(k).arg(ext),
                                             dir + QString("/%1.%2").arg(k).arg(ext)));
                 }
               },
               true}),
    [](const ::testing::TestParamInfo<Naming>& p) { return std::string(p.param.label); });

TEST_F(PackBuilder, SameFolderGivesTheSameBytes) {
  writeNumberedFaces(in());
  writeExtras(in());
  ASSERT_EQ(runPack({in(), out()}).code, 0);
  QFile first(out());
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  const QByteArray once = first.readAll();
  first.close();
  const QString again = outDir() + "/again.dll";
  ASSERT_EQ(runPack({in(), again}).code, 0);
  QFile second(again);
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_EQ(second.readAll(), once);
}

enum class Base { none, broken, game };

struct Broken {
  const char* what;
  std::function<void(const QString& dir)> spoil;
  const char* named;  // what the message must name
  Base base = Base::none;
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

class PackBuilderFailure : public PackBuilder, public ::testing::WithParamInterface<Broken> {};

TEST_P(PackBuilderFailure, StopsNamingTheFileAndWritesNothing) {
  writeNumberedFaces(in());
  writeExtras(in());
  GetParam().spoil(in());
  QStringList args = {in(), out()};
  if (GetParam().base == Base::broken) args = QStringList{"--base", brokenBase()} + args;
  if (GetParam().base == Base::game) args = QStringList{"--base", gameDir() + "/blq.dll"} + args;

  const PackRun r = runPack(args);
  EXPECT_NE(r.code, 0);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().named))) << r.err.toStdString();
  EXPECT_EQ(outFiles(), QStringList()) << "left behind in the output folder";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PackBuilderFailure,
    ::testing::Values(
        Broken{"missing face", [](const QString& d) { QFile::remove(d + "/07.png"); }, "17 из 18: нет 07.*"},
        // Not a built-in picture among the player's own.
        Broken{"missing face over a base", [](const QString& d) { QFile::remove(d + "/07.png"); },
               "17 из 18: нет 07.*", Base::game},
        Broken{"two faces missing",
               [](const QString& d) {
                 QFile::remove(d + "/02.bmp");
                 QFile::remove(d + "/18.bmp");
               },
               "16 из 18: нет 02.*, 18.*", Base::game},
        Broken{"unreadable picture", [](const QString& d) { writeBytes(d + "/05.png", "not a picture at all"); }, "05.png"},
        Broken{"picture too big to decode whole",
               [](const QString& d) {
                 // A BMP header that claims 12000×9000, 24-bit: 432 MB once read.
                 QByteArray bmp(54, '\0');
                 bmp[0] = 'B';
                 bmp[1] = 'M';
                 qToLittleEndian<quint32>(54, bmp.data() + 10);
                 qToLittleEndian<quint32>(40, bmp.data() + 14);
                 qToLittleEndian<qint32>(12000, bmp.data() + 18);
                 qToLittleEndian<qint32>(9000, bmp.data() + 22);
                 qToLittleEndian<quint16>(1, bmp.data() + 26);
                 qToLittleEndian<quint16>(24, bmp.data() + 28);
                 writeBytes(d + "/12.bmp", bmp);
               },
               "«12.bmp» размером 12000×9000 слишком велика"},
        Broken{"empty picture", [](const QString& d) { writeBytes(d + "/12.bmp", ""); }, "12.bmp"},
        Broken{"missing sound", [](const QString& d) { QFile::remove(d + "/kare.wav"); }, "kare.wav"},
        Broken{"sound that is no wave", [](const QString& d) { writeBytes(d + "/rotate.wav", "ID3\x03 an mp3, really"); }, "rotate.wav"},
        Broken{"missing back", [](const QString& d) { QFile::remove(d + "/back.png"); }, "back"},
        Broken{"missing board background", [](const QString& d) { QFile::remove(d + "/backfon1.bmp"); }, "backfon1"},
        Broken{"two files for one face",
               [](const QString& d) { ASSERT_TRUE(solid({9, 9}, Qt::red).save(d + "/04.png")); }, "04."},
        Broken{"one face with and without its zero",
               [](const QString& d) { ASSERT_TRUE(solid({9, 9}, Qt::red).save(d + "/4.png")); }, "4.png"},
        Broken{"seventeen unnumbered pictures",
               [](const QString& d) {
                 for (int k = 1; k <= 18; ++k)
                   for (const char* ext : {"png", "bmp"}) QFile::remove(d + QString("/%1.%2").arg(k, 2, 10, QChar('0')).arg(ext));
                 for (int k = 1; k <= 17; ++k) ASSERT_TRUE(solid({9, 9}, faceColour(k)).save(d + QString("/p%1.png").arg(k)));
               },
               "17"},
        Broken{"base pack that is no pack", [](const QString& d) { QFile::remove(d + "/back.png"); }, "base.dll", Base::broken}),
    [](const ::testing::TestParamInfo<Broken>& param) {
      std::string name = param.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(PackBuilder, FailedBuildLeavesAnOlderPackUntouched) {
  writeNumberedFaces(in());
  writeExtras(in());
  ASSERT_EQ(runPack({in(), out()}).code, 0);
  QFile f(out());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();

  writeBytes(in() + "/09.png", "garbage");
  EXPECT_NE(runPack({in(), out()}).code, 0);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  EXPECT_EQ(outFiles(), QStringList{"blq.dll"});
}

TEST_F(PackBuilder, WarnsOfABackgroundTheOutlineWouldCutAwayWhole) {
  writeNumberedFaces(in());
  writeExtras(in());
  // All of the colour at (5, height - 5), the one the outline is cut from.
  QFile::remove(in() + "/backfon2.png");
  save(in() + "/backfon2.png", solid({396, 216}, Qt::magenta));

  const PackRun r = runPack({in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("внимание: «backfon2.png» весь одного цвета"))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("backfon1")) << "its outline has something to cut: " << r.err.toStdString();
}

TEST(PackBuilderCommandLine, HelpIsRussianAndBadArgumentsAreRefused) {
  const struct {
    QStringList args;
    int code;
    const char* says;
  } cases[] = {
      {{"--help"}, 0, "Использование: timpa-pack"},
      {{"--version"}, 0, "timpa-pack " TIMPA_VERSION "\n"},
      {{}, 2, "Использование"},
      {{"only-one"}, 2, "Использование"},
      {{"--base"}, 2, "--base"},
      {{"--frobnicate", "a", "b"}, 2, "--frobnicate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const PackRun r = runPack(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.says))) << (r.out + r.err).toStdString();
  }
}

}  // namespace
}  // namespace tools_test
