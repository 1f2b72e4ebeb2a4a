/*
 * Reads and writes JPEG, turning each library failure into a pack::Error in Russian. Decoding
 * reads the file whole, passes the bytes to the format's decoder with wider limits, and sorts its
 * errors by cause. Encoding drives libjpeg step by step, with an error handler that jumps back
 * into encodeJpeg, because libjpeg's own handler would end the process.
 */
#include "tools/pack/jpeg.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

#include <QFile>
#include <QFileInfo>

#include "format/jpeg.h"
#include "tools/pack/error.h"

namespace pack {

namespace {

// `pub` must stay the first member: libjpeg keeps only a pointer to it, and trapError casts that
// pointer back to the whole struct.
struct ErrorTrap {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler not return. The jump runs no destructors.
[[noreturn]] void trapError(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, trap->message);
  std::longjmp(trap->jump, 1);
}

}  // namespace

QImage decodeJpeg(const QString& path, QSize cover) {
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Error(QString::fromUtf8("не удалось открыть картинку «%1»").arg(name));
  const QByteArray bytes = file.readAll();
  // A player's photo may be large: its bounds are of memory, not of a pack.
  constexpr format::JpegLimits kPhoto{65535, LLONG_MAX, kMaxDecodeBytes / 4, long(kMaxDecodeBytes),
                                      format::kMaxJpegScans};
  try {
    return format::decodeJpeg(bytes, cover, kPhoto);
  } catch (const format::JpegError& e) {
    using Cause = format::JpegError::Cause;
    // Size is sorted out first, as such a file may be quite whole. The shift turns bytes into MiB:
    // 384 × 1024 × 1024 gives 384.
    if (e.cause() == Cause::TooLarge || e.cause() == Cause::OutOfMemory)
      throw Error(QString::fromUtf8("картинка «%1» слишком велика: её не прочесть в %2 МиБ памяти")
                      .arg(name)
                      .arg(kMaxDecodeBytes >> 20));
    // A cut-off file would still decode, grey where the data ends.
    if (e.warning())
      throw Error(QString::fromUtf8("картинка «%1» повреждена или обрезана (%2)")
                      .arg(name, QString::fromLocal8Bit(e.what())));
    throw Error(QString::fromUtf8("картинка «%1» повреждена или это не JPEG (%2)")
                    .arg(name, QString::fromLocal8Bit(e.what())));
  }
}

QByteArray encodeJpeg(const QImage& image, int quality) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo{};
  ErrorTrap trap{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The handler and the jump point must both be ready before jpeg_create_compress, which can
  // already report an error.
  cinfo.err = jpeg_std_error(&trap.pub);
  trap.pub.error_exit = trapError;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    throw Error(QString::fromUtf8("ошибка кодирования JPEG: ") + QString::fromLocal8Bit(trap.message));
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(rgb.width());
  cinfo.image_height = JDIMENSION(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Must follow jpeg_set_defaults, which sets the first component to 2×2 and so halves the colour.
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are fetched one by one because QImage pads them to four bytes: 71 pixels take 213 bytes
    // but occupy 216.
    JSAMPROW row = const_cast<JSAMPLE*>(rgb.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The buffer and size are final only after jpeg_finish_compress; the bytes are copied here
  // before the buffer is freed.
  QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

}  // namespace pack
