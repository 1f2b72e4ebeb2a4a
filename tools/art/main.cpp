// timpa-art: makes the game's built-in pictures and sounds.
//
//   timpa-art <outdir> [--preview <dir>]
//
// writes <outdir>/level1/ and <outdir>/level2/ in the layout timpa-pack
// reads (faces 01.png..18.png, back.png, backfon1.bmp, backfon2.bmp, each
// also at twice the size as 01@2x.png … backfon2@2x.bmp, rotate.wav,
// strik.wav, kare.wav) and <outdir>/fon.wav. With --preview it
// also writes pictures to look at. The output is the same on every run.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "tools/art/effects.h"
#include "tools/art/levelart.h"
#include "tools/art/music.h"
#include "tools/art/output.h"
#include "tools/art/preview.h"
#include "tools/art/wav.h"

namespace {

// Every file writeLevel writes, so a rerun knows them for its own.
QStringList levelFiles() {
  QStringList names;
  for (const QString& tag : {QString(), QStringLiteral("@2x")}) {
    for (int face = 1; face <= 18; ++face) names << QString("%1%2.png").arg(face, 2, 10, QChar('0')).arg(tag);
    names << "back" + tag + ".png" << "backfon1" + tag + ".bmp" << "backfon2" + tag + ".bmp";
  }
  return names << "rotate.wav" << "strik.wav" << "kare.wav";
}

void saveImage(const QImage& img, const QString& path, const char* format) {
  if (!img.save(path, format)) throw std::runtime_error("cannot write " + path.toStdString());
}

// `tag` is empty for the pictures at the window's size, "@2x" for the ones
// at twice it.
void writePictures(const QString& dir, const art::LevelArt& a, const QString& tag) {
  for (std::size_t i = 0; i < a.faces.size(); ++i)
    saveImage(a.faces[i], dir + QString("/%1%2.png").arg(i + 1, 2, 10, QChar('0')).arg(tag), "PNG");
  saveImage(a.back, dir + "/back" + tag + ".png", "PNG");
  saveImage(a.board, dir + "/backfon1" + tag + ".bmp", "BMP");
  saveImage(a.result, dir + "/backfon2" + tag + ".bmp", "BMP");
}

void writeLevel(const QString& dir, const art::LevelArt& a, const art::LevelArt& dense,
                const QByteArray& flip, const QByteArray& chime, const QByteArray& fanfare) {
  art::freshFolder(dir, levelFiles());
  writePictures(dir, a, QString());
  writePictures(dir, dense, QStringLiteral("@2x"));
  art::writeFile(dir + "/rotate.wav", flip);
  art::writeFile(dir + "/strik.wav", chime);
  art::writeFile(dir + "/kare.wav", fanfare);
}

int usage() {
  std::fputs("usage: timpa-art <outdir> [--preview <dir>]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString out, preview;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == "--preview" && i + 1 < args.size())
      preview = args[++i];
    else if (args[i].startsWith('-') || !out.isEmpty())
      return usage();
    else
      out = args[i];
  }
  if (out.isEmpty()) return usage();

  try {
    // A folder an older timpa-art wrote into has no marker of its own, only
    // its levels': its fon.wav is that timpa-art's.
    const bool older = !QFileInfo::exists(out + "/" + art::kMarker) &&
                       QFileInfo(out + "/level1/" + art::kMarker).isFile() && QFileInfo(out + "/fon.wav").isFile() &&
                       !QFileInfo(out + "/fon.wav").isSymLink();
    const QByteArray flip = art::encodeWav(art::flipSound(), 1);
    const QByteArray chime = art::encodeWav(art::chimeSound(), 1);
    const QByteArray fanfare = art::encodeWav(art::fanfareSound(), 1);
    int level = 1;
    for (const art::Theme* theme : {&art::levelOne(), &art::levelTwo()}) {
      const art::LevelArt a = art::makeLevelArt(*theme);
      writeLevel(out + QString("/level%1").arg(level), a, art::makeLevelArt(*theme, format::kDouble), flip, chime, fanfare);
      if (!preview.isEmpty()) art::writePreviews(preview, level, a);
      ++level;
    }
    // Last, so its presence means the whole set was written.
    if (!older && !art::madeByUs(out, "fon.wav")) {
      std::fprintf(stderr, "timpa-art: %s was not made by timpa-art: left as it is, no music written\n",
                   QFile::encodeName(out + "/fon.wav").constData());
      return 1;
    }
    art::record(out, "fon.wav");
    art::writeFile(out + "/fon.wav", art::encodeWav(art::backgroundMusic(), 2));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "timpa-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
