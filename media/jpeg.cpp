// libjpeg behind a C++ face. libjpeg reports errors through a callback that
// must not return, so the callback longjmps back into the small C-style
// functions below; nothing with a destructor lives in them, and the C++
// callers turn their `false` into an exception.
#include <QtEndian>
#include <csetjmp>
#include <cstdio>

#include "media/error.h"
#include "media/picture.h"

// clang-format off: jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace media {

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  int code;  // the message that stopped the work
};

struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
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

void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  err->code = cinfo->err->msg_code;
  std::longjmp(err->jump, 1);
}

// A warning is how libjpeg says the data broke off or went bad while it
// carries on with grey; for a game picture that is damage, so stop at once.
void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0) onError(cinfo);
}

void silent(j_common_ptr) {}

bool readHeader(Decoder* d, const unsigned char* data, unsigned long size) {
  d->cinfo.err = jpeg_std_error(&d->err.pub);
  d->err.pub.error_exit = onError;
  d->err.pub.emit_message = onMessage;
  d->err.pub.output_message = silent;
  if (setjmp(d->err.jump)) return false;
  jpeg_create_decompress(&d->cinfo);
  jpeg_mem_src(&d->cinfo, data, size);
  jpeg_read_header(&d->cinfo, TRUE);
  return true;
}

// libjpeg holds a progressive picture's coefficients whole while it
// decodes; past this it stops instead of growing.
constexpr long kMaxDecoderBytes = 64L * 1024 * 1024;

// The largest reduction libjpeg makes while decoding (1/2, 1/4 or 1/8) that
// still leaves at least a tile's size: a photo then costs what a tile
// needs, and decodes in a fraction of the time.
unsigned reduction(unsigned width, unsigned height, QSize cover) {
  unsigned denom = 8;
  const auto fits = [&](unsigned d) {
    return (width + d - 1) / d >= static_cast<unsigned>(cover.width()) &&
           (height + d - 1) / d >= static_cast<unsigned>(cover.height());
  };
  while (denom > 1 && !fits(denom)) denom /= 2;
  return denom;
}

bool scaleDown(Decoder* d, QSize cover) {
  if (setjmp(d->err.jump)) return false;
  d->cinfo.mem->max_memory_to_use = kMaxDecoderBytes;
  d->cinfo.scale_num = 1;
  d->cinfo.scale_denom = reduction(d->cinfo.image_width, d->cinfo.image_height, cover);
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

std::string causeText(int code) {
  switch (code) {
    case JERR_NO_SOI:
    case JERR_NO_IMAGE: return "это не JPEG";
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF: return "данные обрываются";
    case JERR_OUT_OF_MEMORY: return "не хватает памяти";
    case JERR_NO_BACKING_STORE: return "картинка слишком велика";
    default: return "данные повреждены";
  }
}

[[noreturn]] void fail(const std::string& name, const std::string& cause) {
  throw Error("Не удалось прочитать картинку " + name + ": " + cause);
}

// Owns the libjpeg state and reads the header with every check the game
// makes before it spends memory on pixels.
class Jpeg {
 public:
  Jpeg(const QByteArray& jpeg, const std::string& name, QSize cover) : d_(holder_.d), name_(name) {
    if (!readHeader(&d_, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                    static_cast<unsigned long>(jpeg.size())))
      fail(name_, causeText(d_.err.code));
    const J_COLOR_SPACE space = d_.cinfo.jpeg_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB)
      fail(name_, "такие цвета (CMYK) не поддерживаются");
    const QSize stored(static_cast<int>(d_.cinfo.image_width), static_cast<int>(d_.cinfo.image_height));
    if (!pictureSizeAllowed(stored)) fail(name_, "картинка слишком велика");
    if (!scaleDown(&d_, cover)) fail(name_, causeText(d_.err.code));
    size_ = QSize(static_cast<int>(d_.cinfo.output_width), static_cast<int>(d_.cinfo.output_height));
  }
  QSize size() const { return size_; }

  QImage decode() {
    // RGB32 is 0xffRRGGBB in native order; the alpha spaces promise the
    // 0xff byte, which the X spaces leave undefined.
    d_.cinfo.out_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    QImage image(size_, QImage::Format_RGB32);
    if (image.isNull()) fail(name_, causeText(JERR_OUT_OF_MEMORY));
    if (!readRows(&d_, image.bits(), static_cast<std::size_t>(image.bytesPerLine())))
      fail(name_, causeText(d_.err.code));
    return image;
  }

 private:
  DecoderHolder holder_;
  Decoder& d_;
  std::string name_;
  QSize size_;
};

}  // namespace

bool pictureSizeAllowed(QSize size) {
  return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
         size.height() <= kMaxPictureSide &&
         static_cast<long long>(size.width()) * size.height() <= kMaxPicturePixels;
}

QImage decodeJpeg(const QByteArray& jpeg, const std::string& name, QSize cover) {
  return Jpeg(jpeg, name, cover).decode();
}

QSize jpegSize(const QByteArray& jpeg, const std::string& name, QSize cover) {
  return Jpeg(jpeg, name, cover).size();
}

QImage decodeJpeg(const QByteArray& jpeg, const std::string& name) {
  return decodeJpeg(jpeg, name, QSize(kTileWidth, kTileHeight));
}

QSize jpegSize(const QByteArray& jpeg, const std::string& name) {
  return jpegSize(jpeg, name, QSize(kTileWidth, kTileHeight));
}

QImage decodeJpeg(const QByteArray& jpeg) { return decodeJpeg(jpeg, "JPEG"); }
QSize jpegSize(const QByteArray& jpeg) { return jpegSize(jpeg, "JPEG"); }

}  // namespace media
