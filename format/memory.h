#pragma once
// Fresh memory is paid for page by page as it is first written, and a
// picture at twice the size is megabytes of it: the largest blocks of a
// start-up (a dense background's bytes and pixels) ask for large pages.
#include <cstddef>

namespace format {

// Asks that the untouched block at `data` be backed by large pages where
// the system has them; nothing changes when it has not. Blocks under a
// large page gain nothing and are left alone.
void preferLargePages(void* data, std::size_t bytes);

}  // namespace format
