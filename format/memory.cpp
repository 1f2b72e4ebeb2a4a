#include "format/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace format {

namespace {

constexpr std::size_t kLarge = 2u << 20;

// The whole pages inside the block at `data`, advised; false when there
// are none or the system refused.
bool advise(void* data, std::size_t bytes, int advice) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
  return end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, advice) == 0;
}

}  // namespace

bool fillPages(void* data, std::size_t bytes) { return data && advise(data, bytes, MADV_POPULATE_WRITE); }

void preferLargePages(void* data, std::size_t bytes) {
  if (!data || bytes < kLarge) return;
  advise(data, bytes, MADV_HUGEPAGE);
}

QImage freshImage(int width, int height, QImage::Format format) {
  if (width <= 0 || height <= 0) return {};
  const long long depth = QImage::toPixelFormat(format).bitsPerPixel();
  const long long line = (static_cast<long long>(width) * depth + 31) / 32 * 4;
  const long long bytes = line * height;
  // A picture just under one large page takes it whole, when that wastes
  // an eighth of it at most: it faults once, not page by page. A larger
  // one takes the whole large pages inside it and small ones for the rest,
  // so it never holds memory it does not use.
  const auto largePage = static_cast<long long>(kLarge);
  const long long whole = bytes / largePage * largePage;
  const long long large = whole == 0 && largePage - bytes <= bytes / 8 ? largePage : whole;
  if (large == 0 || line > INT_MAX) {
    QImage image(width, height, format);
    fillPages(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    return image;
  }
  void* data = nullptr;
  if (posix_memalign(&data, kLarge, static_cast<std::size_t>(std::max(bytes, large))) != 0) return {};
  madvise(data, static_cast<std::size_t>(large), MADV_HUGEPAGE);
  return QImage(static_cast<uchar*>(data), width, height, static_cast<qsizetype>(line), format,
                [](void* p) { std::free(p); }, data);
}

}  // namespace format
