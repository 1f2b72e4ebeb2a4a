#pragma once
// A window's background: a BMP decoded by Qt's own reader, after checks of
// ours, since Qt gives a half-black picture for a file cut short.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <stdexcept>

namespace format {

class BitmapError : public std::runtime_error {
 public:
  enum class Cause { Damaged, TooLarge };
  explicit BitmapError(Cause cause);
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

// The picture in the format `as`: the display's (RGB32), or RGB888 for a
// picture kept at a quarter less memory. A window shows only what lies
// within it, so a picture larger than `window` is cut to the window's size
// (its top-left part) before anything else is made of it; an empty
// `window` keeps it whole. Throws BitmapError.
QImage decodeBitmap(const QByteArray& bmp, QSize window, QImage::Format as = QImage::Format_RGB32);

class EntryStream;

// The same, read from a pack's entry as it goes: a plain 24-bit picture is
// never held whole as bytes, and is given only once the entry has proved
// its checksum. Throws BitmapError, or EntryError for a damaged entry.
QImage decodeBitmap(EntryStream& entry, QSize window, QImage::Format as = QImage::Format_RGB32);

// The picture's size as its header claims it (a top-down one's height made
// positive); an invalid size when the header cannot be read.
QSize bitmapSize(const QByteArray& bmp);

}  // namespace format
