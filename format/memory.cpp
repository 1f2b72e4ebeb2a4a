#include "format/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace format {

void preferLargePages(void* data, std::size_t bytes) {
  constexpr std::size_t kLarge = 2u << 20;
  if (!data || bytes < kLarge) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace format
