#pragma once
// Shared by the fuzz targets: a private scratch folder, whole-file writes,
// a minimal zip writer, and the check every successful picture must pass.
#include <signal.h>
#include <unistd.h>

#include <QImage>
#include <QRegion>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "media/error.h"
#include "media/shape.h"

namespace fuzz {

// A failed expectation is a finding like a crash: libFuzzer saves the input.
#define FUZZ_REQUIRE(cond)                                                          \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

// One folder per process in memory-backed /dev/shm (when there is one), so
// parallel jobs never share a file and the disk is not worn by every run.
// A run that ends on a finding never gets to remove its folder, so the
// folders of processes that are gone are removed when the next one starts.
inline const std::filesystem::path& scratchDir() {
  static const std::filesystem::path dir = [] {
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::string prefix = "timpa-fuzz-";
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
      const std::string digits = name.substr(prefix.size());
      if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
      const long pid = std::strtol(digits.c_str(), nullptr, 10);
      if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(it->path(), ec);
    }
    const fs::path made = base / (prefix + std::to_string(::getpid()));
    fs::create_directories(made, ec);
    if (ec) {
      std::fprintf(stderr, "cannot make %s: %s\n", made.c_str(), ec.message().c_str());
      std::abort();
    }
    static const fs::path removeAtExit = made;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return made;
  }();
  return dir;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  FUZZ_REQUIRE(out.good());
}

inline std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

struct ZipEntry {
  std::string name;
  std::string_view data;
};

// A valid zip of stored (uncompressed) entries: the fuzz bytes reach the
// resource readers intact, with a checksum that matches.
inline std::string storedZip(const std::vector<ZipEntry>& entries) {
  std::string out, central;
  auto u16 = [](std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  auto u32 = [&](std::string& s, std::uint32_t v) {
    u16(s, v & 0xffff);
    u16(s, v >> 16);
  };
  for (const ZipEntry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = crc32(e.data);
    const auto size = static_cast<std::uint32_t>(e.data.size());
    const auto nameLen = static_cast<unsigned>(e.name.size());
    out += "PK\x03\x04";
    u16(out, 20); u16(out, 0); u16(out, 0);  // version, flags, stored
    u16(out, 0); u16(out, 0x21);             // time, date (1980-01-01)
    u32(out, crc); u32(out, size); u32(out, size);
    u16(out, nameLen); u16(out, 0);
    out += e.name;
    out.append(e.data);

    central += "PK\x01\x02";
    u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0);
    u16(central, 0); u16(central, 0x21);
    u32(central, crc); u32(central, size); u32(central, size);
    u16(central, nameLen); u16(central, 0); u16(central, 0);  // name, extra, comment
    u16(central, 0); u16(central, 0); u32(central, 0);        // disk, attributes
    u32(central, offset);
    central += e.name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  out += "PK\x05\x06";
  u16(out, 0); u16(out, 0);
  u16(out, static_cast<unsigned>(entries.size())); u16(out, static_cast<unsigned>(entries.size()));
  u32(out, static_cast<std::uint32_t>(central.size())); u32(out, centralOffset);
  u16(out, 0);
  return out;
}

// How many of `region`'s rectangles cover each pixel of a w × h picture;
// anything outside the picture fails at once.
inline std::vector<std::uint8_t> coverage(const QRegion& region, int w, int h) {
  std::vector<std::uint8_t> hits(static_cast<std::size_t>(w) * h, 0);
  for (const QRect& r : region) {
    FUZZ_REQUIRE(r.left() >= 0 && r.top() >= 0 && r.right() < w && r.bottom() < h);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        std::uint8_t& n = hits[static_cast<std::size_t>(y) * w + x];
        FUZZ_REQUIRE(n == 0);  // the rectangles of a region never overlap
        n = 1;
      }
  }
  return hits;
}

// The region must hold exactly the pixels whose RGB differs from `key`, or
// the whole picture when there are none: a window is never cut away whole.
inline void requireRegionIsNonKey(const QRegion& region, const QImage& rgb32, QRgb key) {
  const int w = rgb32.width(), h = rgb32.height();
  const std::vector<std::uint8_t> hits = coverage(region, w, h);
  std::vector<std::uint8_t> opaque(hits.size(), 0);
  bool anyOpaque = false;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const bool kept = (row[x] & 0xffffff) != (key & 0xffffff);
      opaque[static_cast<std::size_t>(y) * w + x] = kept ? 1 : 0;
      anyOpaque = anyOpaque || kept;
    }
  }
  for (std::size_t i = 0; i < hits.size(); ++i) FUZZ_REQUIRE(hits[i] == (anyOpaque ? opaque[i] : 1));
}

// Every window outline the game would cut from `picture`, pixel by pixel
// against the picture itself. Huge pictures only get the bounds checked:
// comparing tens of millions of pixels would turn every such input into a
// timeout.
inline void checkShapes(const QImage& picture) {
  const int w = picture.width(), h = picture.height();
  QRegion shaped, black;
  try {
    shaped = media::keyColourOutline(picture, "backfon1");
    black = media::regionWithout(picture, qRgb(0, 0, 0), "backfon1");
  } catch (const media::Error&) {
    return;  // an outline too complex for a window is refused, not cut
  }
  if (static_cast<long long>(w) * h > 4'000'000) {
    FUZZ_REQUIRE(QRegion(picture.rect()).united(shaped) == QRegion(picture.rect()));
    FUZZ_REQUIRE(QRegion(picture.rect()).united(black) == QRegion(picture.rect()));
    return;
  }
  const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
  if (w >= 6 && h >= 5)
    requireRegionIsNonKey(shaped, rgb, rgb.pixel(5, h - 5));
  else
    FUZZ_REQUIRE(shaped == QRegion(picture.rect()));
  requireRegionIsNonKey(black, rgb, qRgb(0, 0, 0));
}

}  // namespace fuzz
