/*
 * Runs timpa-pack as a child process and makes the files it is fed. writeNumberedFaces and
 * writeExtras together fill an input folder, where a test may then swap single files. faceColour
 * ties both ends: a face is painted with it, and centreOf and near can look for it in the finished
 * pack.
 */
#include "unit/tools/support/pack_run.h"

#include <sys/resource.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a vast address range at startup, so a child under an RLIMIT_AS cap
// would die before doing any work; such builds run uncapped.
#define TIMPA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIMPA_ADDRESS_SANITIZER 1
#endif
#endif

namespace tools_test {

namespace {

PackRun run(const QStringList& args, qint64 cap) {
  QProcess p;
#if !defined(TIMPA_ADDRESS_SANITIZER)
  if (cap > 0)
    p.setChildProcessModifier([cap] {
      // Set in the child before it becomes timpa-pack, so the test process keeps its own limits.
      const rlimit limit{rlim_t(cap), rlim_t(cap)};
      ::setrlimit(RLIMIT_AS, &limit);
    });
#else
  (void)cap;
#endif
  p.start(TIMPA_PACK, args);
  PackRun r;
  // A guard against a hang, not a measure of speed.
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    ADD_FAILURE() << "timpa-pack did not finish";
    return r;
  }
  // A crash becomes -1, so a test that expects a refusal with code 1 doesn't mistake one for it.
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace

PackRun runPack(const QStringList& args) { return run(args, 0); }

PackRun runPackCapped(const QStringList& args, qint64 bytes) { return run(args, bytes); }

// Hue moves 20 degrees a face and brightness cycles through three levels, so neighbours differ in
// both: face 1 has hue 20 and value 160, face 2 hue 40 and value 230.
QColor faceColour(int k) { return QColor::fromHsv((k * 20) % 360, 200, 90 + (k % 3) * 70); }

QImage solid(QSize size, QColor c) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

void save(const QString& path, const QImage& img, const char* format) {
  ASSERT_TRUE(img.save(path, format)) << path.toStdString();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// A tiny valid 16-bit mono RIFF WAVE. ("\x00" "data": a hex escape would
// swallow the "da".)
QByteArray tinyWave() {
  // The length is given because the header holds zero bytes, where a plain C string would end.
  QByteArray w("RIFF\x2C\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xAC\x00\x00"
               "\x88\x58\x01\x00\x02\x00\x10\x00" "data\x08\x00\x00\x00",
               44);
  w.append(8, '\0');
  return w;
}

QImage framed(QSize size, QColor key, QColor inside) {
  QImage img = solid(size, key);
  // The painter is a temporary that ends with this statement, so the image is free to be returned.
  // A 20-pixel border keeps the key colour.
  QPainter(&img).fillRect(img.rect().adjusted(20, 20, -20, -20), inside);
  return img;
}

}  // namespace

void writeExtras(const QString& dir) {
  save(dir + "/back.png", solid({40, 60}, Qt::darkRed));
  save(dir + "/backfon1.bmp", framed({809, 597}, Qt::magenta, Qt::darkGreen));
  save(dir + "/backfon2.png", framed({396, 216}, Qt::magenta, Qt::darkBlue));
  for (const char* s : {"rotate.wav", "strik.wav", "kare.wav"}) writeBytes(dir + "/" + s, tinyWave());
}

// Odd faces are PNG and even ones BMP, each of its own shape: 01.png is 37×195, 18.bmp 156×110. A
// test that replaces a face must remove the file with the right extension.
void writeNumberedFaces(const QString& dir) {
  for (int k = 1; k <= 18; ++k)
    save(dir + QString("/%1.%2").arg(k, 2, 10, QChar('0')).arg(k % 2 ? "png" : "bmp"),
         solid({30 + 7 * k, 200 - 5 * k}, faceColour(k)));
}

QColor centreOf(const PackEntries& p, int face) {
  const QString entry = QString("RCDATA/R00%1").arg(face);
  if (!p.count(entry)) return {};
  const QImage img = decode(p.at(entry), "JPG");
  // (35, 60) is the middle of a 71×121 tile. A missing or undecodable face gives an invalid
  // colour, which near refuses at any tolerance.
  return img.isNull() ? QColor() : img.pixelColor(35, 60);
}

bool near(QColor a, QColor b, int tolerance) {
  return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolerance &&
         std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace tools_test
