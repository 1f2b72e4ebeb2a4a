/*
 * Builds image and sound bytes in memory for the format tests. The JPEG makers set up a
 * Compressor, adjust its settings, then have it write pixels they generate themselves. The WAVE
 * helpers nest: pcm wraps a format chunk and a data chunk in a RIFF header, and each chunk gets
 * its size and padding in one place. A last helper reorders the rows of a finished bitmap.
 */
#include "encode.h"

#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

// clang-format off: jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
// clang-format on

namespace format_test {

namespace {

// libjpeg keeps the addresses of err, buffer and size, so an instance must stay where it was
// built. Settings go between construction and write.
struct Compressor {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  Compressor(int w, int h, int components, J_COLOR_SPACE space) {
    // The error manager has to be in place before jpeg_create_compress, which reports its own
    // failures through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
  }
  ~Compressor() {
    jpeg_destroy_compress(&cinfo);
    // libjpeg allocates the output with malloc and leaves freeing it to the caller.
    std::free(buffer);
  }
  QByteArray write(const std::vector<unsigned char>& pixels, int components) {
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t(cinfo.image_width) * std::size_t(components);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = const_cast<JSAMPLE*>(pixels.data() + stride * cinfo.next_scanline);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing flushes the last bytes and sets buffer and size, so neither can be read earlier.
    jpeg_finish_compress(&cinfo);
    return QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
  }
};

jpeg_scan_info scan(int ss, int se, int ah, int al) {
  jpeg_scan_info s{};
  s.comps_in_scan = 1;
  s.component_index[0] = 0;
  s.Ss = ss;
  s.Se = se;
  s.Ah = ah;
  s.Al = al;
  return s;
}

}  // namespace

QByteArray progressiveJpeg(int side, int scans) {
  constexpr int kMaxRefinements = 10;  // the most bits libjpeg's encoder lets a scan hold back
  // One DC scan and 63 AC scans are the least; ten refinements for each AC coefficient make 694
  // the most.
  if (scans < 64 || scans > 64 + 63 * kMaxRefinements) throw std::invalid_argument("scans");
  Compressor c(side, side, 1, JCS_GRAYSCALE);
  // DC whole, then each AC coefficient alone: first its high bits, then a
  // scan for each bit held back, as many as the count asks for.
  std::vector<jpeg_scan_info> script = {scan(0, 0, 0, 0)};
  int extra = scans - 64;
  for (int k = 1; k <= 63; ++k) {
    // Early coefficients take the extra scans first. With 70 scans, extra is 6: coefficient 1 gets
    // one first scan and six refinements, the other 62 one each, and with DC that makes 70.
    const int held = std::min(kMaxRefinements, extra);
    extra -= held;
    script.push_back(scan(k, k, 0, held));
    for (int a = held; a > 0; --a) script.push_back(scan(k, k, a, a - 1));
  }
  // Only the pointer is stored, so script must stay alive and unchanged until write returns.
  c.cinfo.scan_info = script.data();
  c.cinfo.num_scans = int(script.size());
  std::vector<unsigned char> pixels(std::size_t(side) * std::size_t(side));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37) % 251);
  return c.write(pixels, 1);
}

QByteArray chunk(const char* id, const QByteArray& body, qint64 claimed) {
  QByteArray out(id, 4);
  char size[4];
  // A negative `claimed` writes the true size; any other value goes into the header whatever the
  // body holds.
  qToLittleEndian<quint32>(static_cast<quint32>(claimed < 0 ? body.size() : claimed), size);
  out.append(size, 4).append(body);
  // Chunks are padded to even length, but the size field leaves the pad out: a 3-byte body takes
  // 12 bytes and says 3.
  if (body.size() & 1) out.append('\0');
  return out;
}

QByteArray formatChunk(quint32 rate, quint16 channels, quint16 bits) {
  QByteArray f(16, '\0');
  qToLittleEndian<quint16>(1, f.data());
  qToLittleEndian<quint16>(channels, f.data() + 2);
  qToLittleEndian<quint32>(rate, f.data() + 4);
  // Bytes per second, then bytes per frame: 44100 Hz, 2 channels, 16 bits give 176400 and 4.
  qToLittleEndian<quint32>(rate * channels * bits / 8, f.data() + 8);
  qToLittleEndian<quint16>(static_cast<quint16>(channels * bits / 8), f.data() + 12);
  qToLittleEndian<quint16>(bits, f.data() + 14);
  return chunk("fmt ", f);
}

QByteArray riff(const QByteArray& chunks) {
  QByteArray out("RIFF\0\0\0\0WAVE", 12);
  // The RIFF size counts "WAVE" and the chunks, not the eight bytes before them.
  qToLittleEndian<quint32>(static_cast<quint32>(chunks.size() + 4), out.data() + 4);
  return out + chunks;
}

QByteArray pcm(quint32 rate, quint16 channels, quint16 bits, qsizetype bytes) {
  return riff(formatChunk(rate, channels, bits) + chunk("data", QByteArray(bytes, '\x40')));
}

QByteArray cmykJpeg(int w, int h, int cyan, int magenta, int yellow, int black) {
  Compressor c(w, h, 4, JCS_CMYK);
  jpeg_set_quality(&c.cinfo, 95, TRUE);
  // Samples are stored inverted, so full ink (255) becomes 0.
  const unsigned char ink[4] = {static_cast<unsigned char>(255 - cyan), static_cast<unsigned char>(255 - magenta),
                                static_cast<unsigned char>(255 - yellow), static_cast<unsigned char>(255 - black)};
  std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = ink[i % 4];
  return c.write(pixels, 4);
}

QByteArray topDown(const QByteArray& bottomUp) {
  QByteArray b = bottomUp;
  const auto pixels = qFromLittleEndian<quint32>(b.constData() + 10);
  const auto w = qFromLittleEndian<qint32>(b.constData() + 18), h = qFromLittleEndian<qint32>(b.constData() + 22);
  // Rows of 24-bit pixels are padded to four bytes: 901 pixels need 2703, stored as 2704.
  const qsizetype stride = (qsizetype(w) * 24 + 31) / 32 * 4;
  for (qint32 y = 0; y < h; ++y)
    std::copy_n(bottomUp.constData() + pixels + stride * (h - 1 - y), stride, b.data() + pixels + stride * y);
  // A negative height marks the rows as running top to bottom, so the picture itself stays the
  // same.
  qToLittleEndian<qint32>(-h, b.data() + 22);
  return b;
}

}  // namespace format_test
