/*
 * Builds the test inputs: Qt paints and encodes the pictures, sounds are put together field by
 * field as WAVE bytes, and zipBytes packs such data with libzip by way of a temporary file.
 * fullPack joins all three into one set of entries. A file that cannot be opened or a picture that
 * cannot be encoded throws, so a broken fixture is not taken for a media failure. TempCwd moves
 * the whole process, so its scopes must nest and not overlap between threads.
 */
#include "fixtures.h"

#include <zip.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QtEndian>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fixtures {

TempCwd::TempCwd() : previous_(fs::current_path()) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary directory");
  fs::current_path(path());
}

// This body runs before the members are destroyed, so the process has left the directory by the
// time dir_ removes it.
TempCwd::~TempCwd() { fs::current_path(previous_); }

fs::path TempCwd::path() const { return fs::path(dir_.path().toStdString()); }

void writeFile(const fs::path& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path.string()));
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.string());
}

QByteArray readFile(const fs::path& path) {
  QFile f(QString::fromStdString(path.string()));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.string());
  return f.readAll();
}

QByteArray zipBytes(const std::vector<ZipEntry>& entries) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("pack.zip").toStdString();
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("zip_open failed");
  for (const ZipEntry& e : entries) {
    // The final 0 leaves the buffer with the caller, and libzip reads it only in zip_close, so
    // entries must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, e.data.constData(), e.data.size(), 0);
    const zip_int64_t index = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) throw std::runtime_error("zip_file_add failed for " + e.name);
    if (e.store) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
  return readFile(path);
}

std::vector<ZipEntry> fullPack() {
  std::vector<ZipEntry> entries;
  for (int i = 1; i <= 18; ++i) {
    // Tiles 1-9 are "R00N", 10-18 "R00NN": the names the game asks for.
    const std::string name = "rcdata/r00" + std::to_string(i);
    // The width tells the tiles apart: tile 1 is 21 pixels wide, tile 18 is 38.
    entries.push_back({name, jpegOf(quadrants(20 + i, 30))});
  }
  entries.push_back({"RCDATA/RUB", jpegOf(quadrants(40, 40))});
  entries.push_back({"Bitmap/BackFon1", bmpOf(quadrants(64, 48))});
  entries.push_back({"BITMAP/backfon2", bmpOf(quadrants(32, 24))});
  for (const char* w : {"wave/Rotate", "WAVE/strik", "Wave/KARE"})
    entries.push_back({w, wave(0.05, 1000, 0.5)});
  return entries;
}

void patchAll(QByteArray& bytes, quint32 from, quint32 to) {
  char f[4], t[4];
  qToLittleEndian(from, f);
  qToLittleEndian(to, t);
  const QByteArray needle(f, 4), replacement(t, 4);
  // Matches may start at any byte, so `from` should be a value that does not turn up by chance.
  // Going on at + 4 skips the bytes just written, which would otherwise be found again when `to`
  // equals `from`.
  for (qsizetype at = bytes.indexOf(needle); at >= 0; at = bytes.indexOf(needle, at + 4))
    bytes.replace(at, 4, replacement);
}

QByteArray wave(double seconds, double hz, double amplitude, int rate, int channels) {
  const auto frames = static_cast<quint32>(seconds * rate);
  const quint32 dataBytes = frames * static_cast<quint32>(channels) * 2;
  QByteArray out;
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  out.append("RIFF");
  // 36 counts the header bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data
  // chunk's head. For 0.05 s at the defaults, 2205 frames make 8820 data bytes, and 8856 is
  // written here.
  u32(36 + dataBytes);
  out.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(static_cast<quint16>(channels));
  u32(static_cast<quint32>(rate));
  u32(static_cast<quint32>(rate * channels * 2));
  u16(static_cast<quint16>(channels * 2));
  u16(16);
  out.append("data");
  u32(dataBytes);
  for (quint32 i = 0; i < frames; ++i) {
    const double v = amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / rate);
    // Every channel gets the same sample. An amplitude above 1 could leave the 16-bit range; the
    // step through qint16 keeps the sign bits of negative values.
    for (int c = 0; c < channels; ++c) u16(static_cast<quint16>(static_cast<qint16>(v)));
  }
  return out;
}

QImage quadrants(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h / 2, Qt::red);
  // The right and lower parts take the remainder, so odd sizes are covered too: a width of 21
  // splits into 10 and 11. A new QImage is uninitialised, so a gap would show garbage.
  p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
  p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::white);
  return image;
}

namespace {
QByteArray encode(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) throw std::runtime_error("cannot encode test picture");
  return bytes;
}
}  // namespace

QByteArray jpegOf(const QImage& image, int quality) { return encode(image, "JPG", quality); }
// A quality of -1 asks Qt for its default.
QByteArray bmpOf(const QImage& image) { return encode(image, "BMP", -1); }

}  // namespace fixtures
