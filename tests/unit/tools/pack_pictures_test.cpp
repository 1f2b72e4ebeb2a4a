// What timpa-pack makes of a player's pictures: which way round the board
// shows them, photos of any size, the formats it reads, damaged files and
// pictures that look alike.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

class PackPictures : public PackFolder {};

// The picture the player sees on a face-up tile: the board mirrors what
// the pack holds.
QImage shownFace(const PackEntries& p, int face) {
  return decode(p.at(QString("RCDATA/R00%1").arg(face)), "JPG").mirrored(true, false);
}

// Red, green and blue bands side by side (or top to bottom).
QImage bands(QSize size, Qt::Orientation along) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i)
    p.fillRect(along == Qt::Horizontal ? QRect(i * size.width() / 3, 0, size.width() / 3 + 1, size.height())
                                       : QRect(0, i * size.height() / 3, size.width(), size.height() / 3 + 1),
               colours[i]);
  return img;
}

// Red on the left `red` pixels, blue on the rest: which way round it shows.
QImage redThenBlue(QSize size, int red) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::blue);
  QPainter(&img).fillRect(0, 0, red, size.height(), Qt::red);
  return img;
}

TEST_F(PackPictures, FacesReadOnTheBoardAsMadeAndTheBackAsItIs) {
  writeNumberedFaces(in());
  writeExtras(in());
  // Red left, blue right: the face as the player drew it, and a back the
  // board draws unmirrored.
  const QImage sides = redThenBlue({71, 121}, 30);
  QFile::remove(in() + "/01.png");
  QFile::remove(in() + "/back.png");
  save(in() + "/01.png", sides);
  save(in() + "/back.png", sides.scaled(73, 121));

  const PackRun r = runPack({in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  const QImage face = shownFace(made, 1);
  EXPECT_TRUE(near(face.pixelColor(5, 60), Qt::red)) << face.pixelColor(5, 60).name().toStdString();
  EXPECT_TRUE(near(face.pixelColor(65, 60), Qt::blue)) << face.pixelColor(65, 60).name().toStdString();
  const QImage back = decode(made.at("RCDATA/rub"), "JPG");
  EXPECT_TRUE(near(back.pixelColor(5, 60), Qt::red)) << back.pixelColor(5, 60).name().toStdString();
}

// An EXIF block that says how the camera was held, put after the JPEG's SOI.
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation) {
  QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\0\0\0\0\0\0\0\0", 26);
  qToLittleEndian<quint16>(orientation, tiff.data() + 18);
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray app1("\xFF\xE1\0\0", 4);
  qToBigEndian<quint16>(quint16(body.size() + 2), app1.data() + 2);
  return jpeg.left(2) + app1 + body + jpeg.mid(2);
}

// Cut edge to edge, as --crop keeps it: which band is left shows the way up.
TEST_F(PackPictures, PhotosStandUpAsTheCameraWasHeld) {
  writeNumberedFaces(in());
  writeExtras(in());
  // Stored wide, red | green | blue; a phone held upright says turn it.
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bands({600, 400}, Qt::Horizontal).save(&buffer, "JPG", 95));
  }
  const struct {
    quint16 orientation;
    QColor top, bottom;
  } cases[] = {
      {1, Qt::green, Qt::green},  // wide: only the middle band is left
      {6, Qt::red, Qt::blue},     // turned a quarter clockwise: left goes up
      {8, Qt::blue, Qt::red},     // a quarter the other way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    QFile::remove(in() + "/05.png");
    QFile::remove(in() + "/05.jpg");
    writeBytes(in() + "/05.jpg", withOrientation(jpeg, c.orientation));
    const PackRun r = runPack({"--crop", in(), out()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage face = shownFace(readPack(out()), 5);
    EXPECT_TRUE(near(face.pixelColor(35, 12), c.top, 30)) << face.pixelColor(35, 12).name().toStdString();
    EXPECT_TRUE(near(face.pixelColor(35, 108), c.bottom, 30)) << face.pixelColor(35, 108).name().toStdString();
  }
}

// Cut edge to edge, as --crop keeps it, so each band spans a third of the tile.
TEST_F(PackPictures, APhoneSizedPhotoGoesIn) {
  writeNumberedFaces(in());
  writeExtras(in());
  // 48 megapixels, more than Qt's own reader allocates; in JPEG as a
  // phone takes it and in PNG as a screenshot tool saves it.
  const QImage big = bands({8000, 6000}, Qt::Vertical);
  QFile::remove(in() + "/03.png");
  QFile::remove(in() + "/04.bmp");
  save(in() + "/03.jpg", big, "JPG");
  save(in() + "/04.png", big, "PNG");

  const PackRun r = runPack({"--crop", in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  for (int face : {3, 4}) {
    SCOPED_TRACE(face);
    const QImage shown = shownFace(made, face);
    ASSERT_EQ(shown.size(), QSize(71, 121));
    // Tall bands of a wide photo: the tile's height spans all three.
    EXPECT_TRUE(near(shown.pixelColor(35, 8), Qt::red, 20)) << shown.pixelColor(35, 8).name().toStdString();
    EXPECT_TRUE(near(shown.pixelColor(35, 60), Qt::green, 20)) << shown.pixelColor(35, 60).name().toStdString();
    EXPECT_TRUE(near(shown.pixelColor(35, 112), Qt::blue, 20)) << shown.pixelColor(35, 112).name().toStdString();
  }
}

// A landscape photo, left red and right blue: by default all of it on the
// cream card, both sides the right way round; with --crop its middle edge
// to edge.
TEST_F(PackPictures, APhotoLiesWholeOnTheCardUnlessCropped) {
  writeNumberedFaces(in());
  writeExtras(in());
  QFile::remove(in() + "/07.png");
  QFile::remove(in() + "/07.bmp");
  save(in() + "/07.jpg", redThenBlue({640, 480}, 320), "JPG");
  const QColor cream(255, 252, 241), rim(214, 196, 160);
  const struct {
    bool crop;
    QColor corner, top;  // at (0, 0) and (8, 15)
  } cases[] = {{false, rim, cream}, {true, Qt::red, Qt::red}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crop ? "--crop" : "card");
    const PackRun r = runPack(c.crop ? QStringList{"--crop", in(), out()} : QStringList{in(), out()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage face = shownFace(readPack(out()), 7);
    EXPECT_TRUE(near(face.pixelColor(0, 0), c.corner, 30)) << face.pixelColor(0, 0).name().toStdString();
    EXPECT_TRUE(near(face.pixelColor(8, 15), c.top, 30)) << face.pixelColor(8, 15).name().toStdString();
    EXPECT_TRUE(near(face.pixelColor(8, 60), Qt::red, 30)) << face.pixelColor(8, 60).name().toStdString();
    EXPECT_TRUE(near(face.pixelColor(62, 60), Qt::blue, 30)) << face.pixelColor(62, 60).name().toStdString();
  }
}

// A 1×1 GIF of one red pixel; Qt reads GIF but does not write it.
QByteArray redGif() {
  return QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xFF\0\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35);
}

TEST_F(PackPictures, EveryFormatThePluginsReadMakesAFace) {
  writeNumberedFaces(in());
  writeExtras(in());
  // Qt writes all of these but GIF, made by hand: one red pixel.
  const char* formats[] = {"webp", "tiff", "gif", "jpeg", "bmp", "png"};
  const auto colour = [&](int i) { return formats[i] == std::string("gif") ? QColor(Qt::red) : faceColour(i + 1); };
  for (int i = 0; i < int(std::size(formats)); ++i) {
    const QString face = QString("%1").arg(i + 1, 2, 10, QChar('0'));
    QFile::remove(in() + "/" + face + ".png");
    QFile::remove(in() + "/" + face + ".bmp");
    if (formats[i] == std::string("gif"))
      writeBytes(in() + "/" + face + ".gif", redGif());
    else
      save(in() + "/" + face + "." + formats[i], solid({90, 140}, colour(i)), formats[i]);
  }
  const PackRun r = runPack({in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const PackEntries made = readPack(out());
  for (int i = 0; i < int(std::size(formats)); ++i)
    EXPECT_TRUE(near(centreOf(made, i + 1), colour(i), 20)) << formats[i] << ": " << centreOf(made, i + 1).name().toStdString();
}

TEST_F(PackPictures, PicturesNoPluginReadsAreNamed) {
  // Eighteen photos from a phone that saves HEIC: not a silent "no faces".
  for (int k = 1; k <= 18; ++k) writeBytes(in() + QString("/IMG_%1.HEIC").arg(k), "\0\0\0\x18" "ftypheic");
  const PackRun r = runPack({"--base", gameDir() + "/blq.dll", in(), out()});
  EXPECT_NE(r.code, 0);
  EXPECT_TRUE(r.err.contains("IMG_7.HEIC") && r.err.contains(QString::fromUtf8("не читается")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("JPEG")) << "names what is read: " << r.err.toStdString();
}

// Noise, so that a cut through the file lands in the picture's data.
QImage noise(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  QRandomGenerator rng(7);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, rng.generate() | 0xFF000000u);
  return img;
}

TEST_F(PackPictures, ACutOffPictureIsNamedAndNothingIsWritten) {
  // Qt's readers fill what a cut-off JPEG, GIF or BMP lacks with grey and
  // call it whole; the player would find a half-grey tile.
  for (const char* format : {"jpg", "gif", "bmp", "png", "webp"}) {
    SCOPED_TRACE(format);
    writeNumberedFaces(in());
    writeExtras(in());
    QFile::remove(in() + "/09.png");
    const QString path = in() + "/09." + format;
    if (format == std::string("gif"))
      writeBytes(path, redGif().chopped(1));  // the trailer lost: Qt reads it regardless
    else
      save(path, noise({200, 300}), format);
    const QByteArray whole = readBytes(path);
    if (format != std::string("gif")) writeBytes(path, whole.left(whole.size() * 6 / 10));

    const PackRun r = runPack({in(), out()});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QString("09.") + format)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out()));
    QFile::remove(path);
  }
}

TEST_F(PackPictures, PicturesThatLookTheSameAreWarnedOfByName) {
  writeNumberedFaces(in());
  writeExtras(in());
  // Soft blobs of colour, as a photo's detail is.
  const QImage photo = noise({8, 6}).scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QFile::remove(in() + "/05.png");
  QFile::remove(in() + "/11.png");
  QFile::remove(in() + "/16.bmp");
  save(in() + "/05.png", photo);
  ASSERT_TRUE(QFile::copy(in() + "/05.png", in() + "/11.png"));  // a copy, and the same saved smaller:
  save(in() + "/16.jpg", photo.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "JPG");

  const PackRun r = runPack({in(), out()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QStringList warnings = r.err.split('\n', Qt::SkipEmptyParts);
  // The faces are too small for faces at twice the size: a line of its own.
  warnings.removeIf([](const QString& w) { return w.contains(QString::fromUtf8("малы для лиц вдвое крупнее")); });
  const auto warned = [&](const char* a, const char* b) {
    return std::any_of(warnings.begin(), warnings.end(), [&](const QString& w) {
      return w.contains(QString::fromUtf8("внимание")) && w.contains(a) && w.contains(b);
    });
  };
  EXPECT_TRUE(warned("05.png", "11.png")) << r.err.toStdString();
  EXPECT_TRUE(warned("05.png", "16.jpg")) << r.err.toStdString();
  EXPECT_TRUE(warned("11.png", "16.jpg")) << r.err.toStdString();
  EXPECT_EQ(warnings.size(), 3) << "only those three pairs: " << r.err.toStdString();
}

TEST(PackBuiltInArt, BuildsWithoutAWordAndShowsAsDrawn) {
  // Level two's smileys differ only in their eyes: close, but no pair.
  for (const char* level : {"level1", "level2"}) {
    SCOPED_TRACE(level);
    const QString folder = QString(TIMPA_ART_DIR) + "/" + level;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const PackRun r = runPack({folder, tmp.path() + "/pack.dll"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const PackEntries made = readPack(tmp.path() + "/pack.dll");
    for (int face = 1; face <= 18; ++face) {
      const QImage drawn = QImage(folder + QString("/%1.png").arg(face, 2, 10, QChar('0')))
                               .convertToFormat(QImage::Format_RGB32);
      const QImage shown = shownFace(made, face).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(shown.size(), drawn.size()) << "face " << face;
      int off = 0;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
          if (!near(drawn.pixelColor(x, y), shown.pixelColor(x, y), 48)) ++off;
      EXPECT_LT(off, drawn.width() * drawn.height() / 100) << "face " << face;
    }
  }
}

}  // namespace
}  // namespace tools_test
