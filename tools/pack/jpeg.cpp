#include "tools/pack/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

#include <QFile>
#include <QFileInfo>

#include "tools/pack/error.h"

namespace pack {

namespace {

struct ErrorTrap {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  char warning[JMSG_LENGTH_MAX];  // the first one; libjpeg counts the rest
};

[[noreturn]] void trapError(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, trap->message);
  std::longjmp(trap->jump, 1);
}

// Warnings are kept for our own message instead of going to stderr.
void keepWarning(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
  if (trap->warning[0] == '\0') (*cinfo->err->format_message)(cinfo, trap->warning);
}

// Everything the decoding touches lives here, outside the frame that
// setjmp marks, so the longjmp from libjpeg leaves no object half made.
struct Decoding {
  jpeg_decompress_struct cinfo{};
  ErrorTrap trap{};
  QSize cover;
  QImage image;
  bool cmyk = false;
  bool tooBig = false;
};

unsigned int scaleFor(JDIMENSION width, JDIMENSION height, QSize cover) {
  if (cover.isEmpty()) return 1;
  unsigned int denom = 8;
  const auto covers = [&](unsigned int d) {
    return (width + d - 1) / d >= unsigned(cover.width()) && (height + d - 1) / d >= unsigned(cover.height());
  };
  while (denom > 1 && !covers(denom)) denom /= 2;
  return denom;
}

bool decodeInto(Decoding& d, FILE* file) {
  if (setjmp(d.trap.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  // A progressive photo keeps all its coefficients while it decodes.
  d.cinfo.mem->max_memory_to_use = long(kMaxDecodeBytes);
  jpeg_stdio_src(&d.cinfo, file);
  jpeg_read_header(&d.cinfo, TRUE);
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom = scaleFor(d.cinfo.image_width, d.cinfo.image_height, d.cover);
  d.cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
  // BGRX is Format_RGB32 in memory; libjpeg-turbo sets X to 0xFF.
  d.cinfo.out_color_space = d.cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_calc_output_dimensions(&d.cinfo);
  if (qint64(d.cinfo.output_width) * d.cinfo.output_height * 4 > kMaxDecodeBytes) {
    d.tooBig = true;
    return false;
  }
  jpeg_start_decompress(&d.cinfo);
  d.image = QImage(int(d.cinfo.output_width), int(d.cinfo.output_height), QImage::Format_RGB32);
  if (d.image.isNull()) {
    d.tooBig = true;
    return false;
  }
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = d.image.scanLine(int(d.cinfo.output_scanline));
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

// CMYK as Adobe writes it (inverted), the kind a player meets.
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

}  // namespace

QImage decodeJpeg(const QString& path, QSize cover) {
  const QString name = QFileInfo(path).fileName();
  FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) throw Error(QString::fromUtf8("не удалось открыть картинку «%1»").arg(name));
  Decoding d;
  d.cover = cover;
  d.cinfo.err = jpeg_std_error(&d.trap.pub);
  d.trap.pub.error_exit = trapError;
  d.trap.pub.output_message = keepWarning;
  const bool done = decodeInto(d, file);
  const long warnings = d.trap.pub.num_warnings;
  jpeg_destroy_decompress(&d.cinfo);
  std::fclose(file);
  // A progressive photo's coefficients did not fit in the bound.
  const int code = d.trap.pub.msg_code;
  if (d.tooBig || (!done && (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)))
    throw Error(QString::fromUtf8("картинка «%1» слишком велика: её не прочесть в %2 МиБ памяти")
                    .arg(name)
                    .arg(kMaxDecodeBytes >> 20));
  if (!done)
    throw Error(QString::fromUtf8("картинка «%1» повреждена или это не JPEG (%2)")
                    .arg(name, QString::fromLocal8Bit(d.trap.message)));
  // A cut-off file still decodes, grey where the data ends: refuse it.
  if (warnings > 0)
    throw Error(QString::fromUtf8("картинка «%1» повреждена или обрезана (%2)")
                    .arg(name, QString::fromLocal8Bit(d.trap.warning)));
  if (d.cmyk) cmykToRgb(d.image);
  return d.image;
}

QByteArray encodeJpeg(const QImage& image, int quality) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo{};
  ErrorTrap trap{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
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
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(rgb.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

}  // namespace pack
