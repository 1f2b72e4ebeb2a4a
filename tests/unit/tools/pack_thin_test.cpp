// Thin pictures in timpa-pack: a picture is cut to the tile's shape before
// it is scaled, so what it costs follows the tile, not the picture's
// shape; one too thin to leave a pixel on the tile is refused by name,
// never packed as a blank face nor reported as built. Each run is capped
// in memory far below what scaling such a picture whole would take.
#include <QFile>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

constexpr qint64 kCap = 1LL << 30;  // enlarging a 65535×2 picture to the tile's height takes 1.9 GB

struct Thin {
  const char* label;
  const char* file;  // in the folder, replacing the piece of that name
  QSize size;
  bool crop;
  bool built;  // else refused, naming the file
};

void PrintTo(const Thin& c, std::ostream* os) { *os << c.label; }

const Thin kThin[] = {
    {"line_as_a_face_on_its_card", "03.png", {65535, 1}, false, false},
    {"line_as_a_face_edge_to_edge", "03.png", {65535, 1}, true, false},
    {"column_as_a_face_on_its_card", "03.png", {1, 65535}, false, false},
    {"longer_line_as_a_face", "03.png", {200000, 1}, false, false},
    {"line_as_the_back", "back.png", {65535, 1}, false, false},
    {"two_rows_edge_to_edge", "03.png", {65535, 2}, true, true},
    {"strip_on_its_card", "03.png", {1000, 150}, false, true},
    {"two_rows_as_the_back", "back.png", {65535, 2}, false, true},
};

class ThinPictures : public PackFolder, public ::testing::WithParamInterface<Thin> {};

TEST_P(ThinPictures, AreLaidFromTheirMiddleOrRefusedByName) {
  const Thin& c = GetParam();
  writeNumberedFaces(in());
  writeExtras(in());
  const QColor colour(250, 150, 20);
  const QString stem = QString(c.file).section('.', 0, 0);
  for (const char* ext : {".png", ".bmp"}) QFile::remove(in() + "/" + stem + ext);
  save(in() + "/" + c.file, solid(c.size, colour));

  QStringList args = {in(), out()};
  if (c.crop) args.prepend("--crop");
  const PackRun r = runPackCapped(args, kCap);
  if (!c.built) {
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("картинка «%1» размером %2×%3 слишком узка для плитки")
                                   .arg(c.file)
                                   .arg(c.size.width())
                                   .arg(c.size.height())))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out()));
    return;
  }
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  const bool back = stem == "back";
  const QString entry = back ? "RCDATA/rub" : "RCDATA/R003";
  ASSERT_TRUE(made.count(entry));
  const QImage tile = decode(made.at(entry), "JPG");
  ASSERT_EQ(tile.size(), back ? QSize(73, 121) : QSize(71, 121));
  // The picture's colour where the tile shows it: all of it cut, the middle on the card.
  EXPECT_TRUE(near(tile.pixelColor(36, 60), colour)) << tile.pixelColor(36, 60).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Builder, ThinPictures, ::testing::ValuesIn(kThin),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace tools_test
