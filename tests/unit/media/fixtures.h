#pragma once
// Small outside files made on the spot: packs, pictures, sounds, and a
// fresh working directory for the functions that look there.
#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

// A fresh temporary directory made the working directory for the scope.
class TempCwd {
 public:
  TempCwd();
  TempCwd(const TempCwd&) = delete;
  TempCwd& operator=(const TempCwd&) = delete;
  ~TempCwd();
  std::filesystem::path path() const;
  std::filesystem::path operator/(const std::string& name) const { return path() / name; }

 private:
  QTemporaryDir dir_;
  std::filesystem::path previous_;
};

void writeFile(const std::filesystem::path& path, const QByteArray& bytes);
QByteArray readFile(const std::filesystem::path& path);

struct ZipEntry {
  std::string name;
  QByteArray data;
  bool store = false;  // stored as is instead of deflated
};
// A zip archive made with libzip, as its bytes.
QByteArray zipBytes(const std::vector<ZipEntry>& entries);
// Every entry a complete pack has, under names in odd cases.
std::vector<ZipEntry> fullPack();
// Replaces every little-endian occurrence of `from` (headers repeat sizes
// and checksums, so each copy must agree).
void patchAll(QByteArray& bytes, quint32 from, quint32 to);

// A RIFF WAVE of 16-bit PCM: a sine of `hz` at `amplitude` (0..1), or
// silence when amplitude is 0.
QByteArray wave(double seconds, double hz, double amplitude, int rate = 44100,
                int channels = 2);

// Four solid quadrants: red, green, blue, white.
QImage quadrants(int w, int h);
QByteArray jpegOf(const QImage& image, int quality = 95);
QByteArray bmpOf(const QImage& image);

}  // namespace fixtures
