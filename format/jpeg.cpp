// libjpeg reports errors through a callback that must not return, so the
// callback longjmps back into the small C-style functions below; nothing
// with a destructor lives in them, and the C++ callers turn their `false`
// into an exception.
#include "format/jpeg.h"
#include "format/memory.h"

#include <QSysInfo>
#include <csetjmp>
#include <cstdio>

// clang-format off: jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace format {

namespace {

// Our own code for the scan limit, beyond libjpeg's.
constexpr int kTooManyScans = -1;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  int code;      // the message that stopped the work
  bool warning;  // it was a warning
  char text[JMSG_LENGTH_MAX];
};

struct Decoder {
  jpeg_decompress_struct cinfo;  // first, so the callbacks find the rest
  ErrorManager err;
  jpeg_progress_mgr progress;
  int maxScans;
};

// Destroys the libjpeg state however its owner is left, a throwing
// constructor included; destroying a never-created state is harmless.
struct DecoderHolder {
  Decoder d{};
  DecoderHolder() = default;
  DecoderHolder(const DecoderHolder&) = delete;
  DecoderHolder& operator=(const DecoderHolder&) = delete;
  ~DecoderHolder() { jpeg_destroy_decompress(&d.cinfo); }
};

[[noreturn]] void stop(j_common_ptr cinfo, bool warning) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->code = cinfo->err->msg_code;
  err->warning = warning;
  (*cinfo->err->format_message)(cinfo, err->text);
  std::longjmp(err->jump, 1);
}

void onError(j_common_ptr cinfo) { stop(cinfo, false); }

// A warning is how libjpeg says the data broke off or went bad while it
// carries on with grey; for a picture of ours that is damage, so stop at once.
void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0) stop(cinfo, true);
}

void silent(j_common_ptr) {}

// Called between the scans libjpeg reads before the first row comes out.
void countScans(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<Decoder*>(cinfo);
  if (d->cinfo.input_scan_number <= d->maxScans) return;
  d->err.code = kTooManyScans;
  d->err.warning = false;
  std::snprintf(d->err.text, sizeof d->err.text, "больше %d проходов", d->maxScans);
  std::longjmp(d->err.jump, 1);
}

bool readHeader(Decoder* d, const unsigned char* data, unsigned long size, long maxMemory) {
  d->cinfo.err = jpeg_std_error(&d->err.pub);
  d->err.pub.error_exit = onError;
  d->err.pub.emit_message = onMessage;
  d->err.pub.output_message = silent;
  if (setjmp(d->err.jump)) return false;
  jpeg_create_decompress(&d->cinfo);
  d->cinfo.mem->max_memory_to_use = maxMemory;
  d->progress.progress_monitor = countScans;
  d->cinfo.progress = &d->progress;
  jpeg_mem_src(&d->cinfo, data, size);
  jpeg_read_header(&d->cinfo, TRUE);
  return true;
}

// The largest reduction libjpeg makes while decoding that still covers `cover`.
unsigned reduction(unsigned width, unsigned height, QSize cover) {
  if (cover.isEmpty()) return 1;
  unsigned denom = 8;
  const auto covers = [&](unsigned d) {
    return (width + d - 1) / d >= static_cast<unsigned>(cover.width()) &&
           (height + d - 1) / d >= static_cast<unsigned>(cover.height());
  };
  while (denom > 1 && !covers(denom)) denom /= 2;
  return denom;
}

bool scaleDown(Decoder* d, QSize cover) {
  if (setjmp(d->err.jump)) return false;
  d->cinfo.scale_num = 1;
  d->cinfo.scale_denom = reduction(d->cinfo.image_width, d->cinfo.image_height, cover);
  const J_COLOR_SPACE space = d->cinfo.jpeg_color_space;
  // RGB32 is 0xffRRGGBB in native order; the alpha spaces promise the
  // 0xff byte, which the X spaces leave undefined.
  if (space == JCS_CMYK || space == JCS_YCCK)
    d->cinfo.out_color_space = JCS_CMYK;
  else
    d->cinfo.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_calc_output_dimensions(&d->cinfo);
  return true;
}

bool readRows(Decoder* d, unsigned char* bits, std::size_t stride) {
  if (setjmp(d->err.jump)) return false;
  jpeg_start_decompress(&d->cinfo);
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    JSAMPROW row = bits + d->cinfo.output_scanline * stride;
    jpeg_read_scanlines(&d->cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d->cinfo);
  return true;
}

// CMYK as Adobe writes it (inverted), in place: four bytes a pixel either way.
void cmykToRgb(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    uchar* p = image.scanLine(y);
    auto* out = reinterpret_cast<QRgb*>(p);
    for (int x = 0; x < image.width(); ++x, p += 4) {
      const int k = p[3];
      out[x] = qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
    }
  }
}

JpegError::Cause causeOf(int code) {
  using Cause = JpegError::Cause;
  switch (code) {
    case JERR_NO_SOI:
    case JERR_NO_IMAGE: return Cause::NotJpeg;
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF: return Cause::CutOff;
    case JERR_OUT_OF_MEMORY: return Cause::OutOfMemory;
    case JERR_NO_BACKING_STORE: return Cause::TooLarge;
    default: return Cause::Damaged;
  }
}

// Owns the libjpeg state and reads the header with every check made
// before memory is spent on pixels.
class Jpeg {
 public:
  Jpeg(const QByteArray& jpeg, QSize cover, const JpegLimits& limits) : d_(holder_.d) {
    d_.maxScans = limits.maxScans;
    if (!readHeader(&d_, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                    static_cast<unsigned long>(jpeg.size()), limits.maxMemory))
      failed();
    const long long w = d_.cinfo.image_width, h = d_.cinfo.image_height;
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) tooLarge();
    if (!scaleDown(&d_, cover)) failed();
    size_ = QSize(static_cast<int>(d_.cinfo.output_width), static_cast<int>(d_.cinfo.output_height));
    if (static_cast<long long>(size_.width()) * size_.height() > limits.maxOutputPixels) tooLarge();
  }
  QSize size() const { return size_; }

  QImage decode() {
    QImage image = freshImage(size_.width(), size_.height(), QImage::Format_RGB32);
    if (image.isNull()) throw JpegError(JpegError::Cause::OutOfMemory, false, "");
    if (!readRows(&d_, image.bits(), static_cast<std::size_t>(image.bytesPerLine()))) failed();
    if (d_.cinfo.out_color_space == JCS_CMYK) cmykToRgb(image);
    return image;
  }

 private:
  [[noreturn]] void failed() const {
    throw JpegError(causeOf(d_.err.code), d_.err.warning, d_.err.text);
  }
  [[noreturn]] static void tooLarge() { throw JpegError(JpegError::Cause::TooLarge, false, ""); }

  DecoderHolder holder_;
  Decoder& d_;
  QSize size_;
};

}  // namespace

JpegError::JpegError(Cause cause, bool warning, const std::string& detail)
    : std::runtime_error(detail), cause_(cause), warning_(warning) {}

std::string JpegError::reason() const {
  switch (cause_) {
    case Cause::NotJpeg: return "это не JPEG";
    case Cause::CutOff: return "данные обрываются";
    case Cause::OutOfMemory: return "не хватает памяти";
    case Cause::TooLarge: return "картинка слишком велика";
    case Cause::Damaged: break;
  }
  return "данные повреждены";
}

QSize jpegSize(const QByteArray& jpeg, QSize cover, const JpegLimits& limits) {
  return Jpeg(jpeg, cover, limits).size();
}

QImage decodeJpeg(const QByteArray& jpeg, QSize cover, const JpegLimits& limits) {
  return Jpeg(jpeg, cover, limits).decode();
}

}  // namespace format
