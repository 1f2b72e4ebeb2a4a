#pragma once
// Fresh memory is paid for page by page as it is first written, and a
// picture is many pages of it: pictures decoded whole ask for their pages
// in one go, and the largest (a dense background's bytes and pixels) ask
// for large pages.
#include <QImage>
#include <cstddef>

namespace format {

// Asks that the untouched block at `data` be backed by large pages where
// the system has them; nothing changes when it has not. Blocks under a
// large page gain nothing and are left alone.
void preferLargePages(void* data, std::size_t bytes);

// Fills the pages of a block about to be written in one call, at half the
// cost of faulting them in one by one, or less. False where the system
// cannot (before Linux 5.14): they then fault as they are written.
bool fillPages(void* data, std::size_t bytes);

// A picture of fresh pixels. One of a large page or more lies on large
// pages from its first byte, where plain allocation would leave a block at
// each end on small ones; a smaller one has its pages filled in one call,
// which costs half of what faulting them in one by one does, or less. A
// null image when the memory is not there.
QImage freshImage(int width, int height, QImage::Format format);

}  // namespace format
