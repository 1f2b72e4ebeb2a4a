// timpa-pack's pictures at twice the size: made from the player's pictures
// wherever they have the pixels, taken as given, and never the base's for a
// piece the player brought.
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

class DensePack : public PackFolder {};

QColor at(const PackEntries& p, const QString& entry, QPoint where, QSize* size = nullptr) {
  if (!p.count(entry)) return {};
  const QImage img = decode(p.at(entry), entry.startsWith("BITMAP") ? "BMP" : "JPG");
  if (size) *size = img.size();
  return img.isNull() ? QColor() : img.pixelColor(where);
}

// A face with a red left half: stored mirrored, as the board mirrors it
// back, at both sizes.
QImage halves(QSize size, QColor right) {
  QImage img = solid(size, right);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width() / 2; ++x) img.setPixelColor(x, y, Qt::red);
  return img;
}

TEST_F(DensePack, FacesWithThePixelsAreStoredAtTwiceTheSizeTooMirroredAsThePlainOnes) {
  for (int k = 1; k <= 18; ++k)
    save(in() + QString("/%1.png").arg(k, 2, 10, QChar('0')),
         k <= 9 ? halves({600, 800}, faceColour(k)) : solid({100, 160}, faceColour(k)));
  writeExtras(in());
  const PackRun r = runPack({in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  for (int k = 1; k <= 18; ++k) {
    SCOPED_TRACE(k);
    const QString plain = QString("RCDATA/R00%1").arg(k), dense = plain + "@2x";
    if (k > 9) {
      EXPECT_FALSE(made.count(dense)) << "100 x 160 has not the pixels for 142 x 242";
      continue;
    }
    QSize size;
    EXPECT_TRUE(near(at(made, dense, {30, 120}, &size), faceColour(k)));
    EXPECT_EQ(size, QSize(142, 242));
    EXPECT_TRUE(near(at(made, dense, {110, 120}), Qt::red));
    EXPECT_TRUE(near(at(made, plain, {55, 60}), Qt::red));
  }
  // The player's own back and backgrounds, given at one size only, have none at twice it.
  for (const char* none : {"RCDATA/rub@2x", "BITMAP/backfon1@2x", "BITMAP/backfon2@2x"})
    EXPECT_FALSE(made.count(none)) << none;
}

TEST_F(DensePack, PiecesGivenAtTwiceTheSizeAreStoredAtThatSizeAndOwnPiecesNeverTakeTheBases) {
  writeNumberedFaces(in());
  save(in() + "/01@2x.png", solid({142, 242}, Qt::yellow));
  save(in() + "/back.png", solid({73, 121}, Qt::darkRed));
  save(in() + "/BACK@2x.PNG", solid({146, 242}, Qt::cyan));
  save(in() + "/backfon2.png", solid({396, 216}, Qt::darkBlue));  // no backfon2@2x: none of the base's
  save(in() + "/backfon1@2x.bmp", solid({1618, 1194}, Qt::darkGreen));
  const PackRun r = runPack({"--base", gameDir() + "/blq.dll", in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  const PackEntries base = readPack(gameDir() + "/blq.dll");

  const struct {
    const char* entry;
    QColor colour;
    QSize size;
  } given[] = {
      {"RCDATA/R001@2x", Qt::yellow, {142, 242}},
      {"RCDATA/rub@2x", Qt::cyan, {146, 242}},
      {"BITMAP/backfon1@2x", Qt::darkGreen, {1618, 1194}},
  };
  for (const auto& g : given) {
    SCOPED_TRACE(g.entry);
    QSize size;
    EXPECT_TRUE(near(at(made, g.entry, {70, 120}, &size), g.colour));
    EXPECT_EQ(size, g.size);
  }
  EXPECT_FALSE(made.count("BITMAP/backfon2@2x"));
  // backfon1 came from the base, with the player's own picture at twice the size.
  ASSERT_TRUE(made.count("BITMAP/backfon1") && base.count("BITMAP/backfon1"));
  EXPECT_EQ(made.at("BITMAP/backfon1"), base.at("BITMAP/backfon1"));
  for (int k = 2; k <= 18; ++k)
    EXPECT_FALSE(made.count(QString("RCDATA/R00%1@2x").arg(k))) << "the base's face " << k << " at twice the size";
}

// A face that cannot be sharp at twice the size is told of, in one line
// naming each; a damaged picture is named once, as a face, not again for
// the face at twice the size.
TEST_F(DensePack, SmallPicturesAreWarnedOfAndADamagedOneIsNamedOnce) {
  const struct {
    const char* label;
    const char* file;
    QByteArray bytes;  // empty: a picture of `size`
    QSize size;
    int code;
    const char* says;
  } cases[] = {
      {"square_too_small", "05.png", {}, {100, 100}, 0,
       "внимание: картинки «05.png» (100×100) малы для лиц вдвое крупнее (142×242)"},
      {"a_finished_face_too", "05.png", {}, {71, 121}, 0, "внимание: картинки «05.png» (71×121) малы"},
      {"wide_and_short", "05.png", {}, {600, 200}, 0, "внимание: картинки «05.png» (600×200) малы"},
      {"damaged", "05.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(600, 'x'), {}, 1,
       "ошибка: картинка «05.png» повреждена"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QDir(in()).removeRecursively();
    QDir().mkpath(in());
    // The others all have the pixels.
    for (int k = 1; k <= 18; ++k)
      if (k != 5) save(in() + QString("/%1.png").arg(k, 2, 10, QChar('0')), solid({300, 500}, faceColour(k)));
    writeExtras(in());
    if (c.bytes.isEmpty())
      save(in() + "/" + c.file, solid(c.size, faceColour(5)));
    else
      writeBytes(in() + "/" + c.file, c.bytes);
    const PackRun r = runPack({in(), out()});
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QString::fromUtf8("«05.png»")), 1) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QString::fromUtf8("«06.png»"))) << r.err.toStdString();
    if (c.code == 0) EXPECT_FALSE(readPack(out()).count("RCDATA/R005@2x"));
  }
}

}  // namespace
}  // namespace tools_test
