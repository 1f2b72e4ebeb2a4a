// timpa-pack asks the game's own checks of every entry it writes: what the
// game would stop at is refused, naming the file; what it would play as
// silence, or show cut or short of its window, is warned of by name.
#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "encode.h"
#include "unit/tools/support/pack_run.h"

namespace tools_test {
namespace {

using format_test::chunk;
using format_test::formatChunk;
using format_test::pcm;
using format_test::riff;

// A base pack: the built game's level one, with `change` made to it.
using Change = std::function<void(PackEntries&)>;

// One row of the table. The test writes a complete set of player files, lets `spoil` damage or
// remove some, and, when `base` is set, edits the game's own entries and passes them through
// --base. Rows about a base entry must have `spoil` remove the player's file for the same piece,
// so that the base's is the one used. An empty `says` means that nothing at all may be printed.
struct Check {
  const char* label;
  std::function<void(const QString& dir)> spoil;  // the player's folder
  Change base;                                    // none: no --base
  int code;                                       // 0 built (with a warning), 1 refused
  const char* says;
};

// gtest finds this by argument-dependent lookup and prints the label; otherwise a failing row
// would be shown as a dump of the struct's raw bytes.
void PrintTo(const Check& c, std::ostream* os) { *os << c.label; }

// The old file goes first because the new one may have another extension: backfon1.bmp left beside
// backfon1.png would give two files for one piece.
void replace(const QString& dir, const char* old, const QString& name, const QByteArray& bytes) {
  QFile::remove(dir + "/" + old);
  writeBytes(dir + "/" + name, bytes);
}

QByteArray encoded(QSize size, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage img(size, QImage::Format_RGB32);
  // A QImage made from a size alone has uninitialised pixels, so the fill is what makes the
  // encoded bytes the same on each run.
  img.fill(Qt::darkGreen);
  img.save(&buffer, format);
  return bytes;
}

QByteArray pngOf(QSize size) { return encoded(size, "PNG"); }

// The CRC-32 that PNG uses, one bit at a time, lowest bit first: the register starts as all ones
// and is inverted at the end.
quint32 crc32(const QByteArray& bytes) {
  quint32 crc = 0xffffffffu;
  for (const char b : bytes) {
    // Where char is signed, a byte such as 0x89 would widen to 0xffffff89 and disturb the upper 24
    // bits; the cast keeps it to the low eight.
    crc ^= quint8(b);
    // `0u - (crc & 1u)` is all ones when the bit about to be shifted out is 1 and zero otherwise,
    // so the polynomial is mixed in only for a 1, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Lays out one PNG chunk: length, type, data, CRC, with both numbers big-endian. The length counts
// the data alone, while the CRC covers type and data: for IHDR the length is 13, the CRC runs over
// 17 bytes and the chunk takes 25.
QByteArray pngChunk(const char* type, const QByteArray& data) {
  QByteArray out(4, '\0'), body = QByteArray(type) + data;
  qToBigEndian<quint32>(quint32(data.size()), out.data());
  QByteArray crc(4, '\0');
  qToBigEndian<quint32>(crc32(body), crc.data());
  return out + body + crc;
}

// A PNG of a size Qt reads whole before it scales it (`depth` 16 bits a
// channel, or interlaced): over its allocation limit it reads nothing.
QByteArray pngReadWhole(QSize size, int depth, bool interlaced) {
  // The IHDR fields are width, height, depth, colour type, compression, filter and interlacing.
  // Bytes 10 and 11 stay zero, the only compression and filter methods PNG defines.
  QByteArray header(13, '\0');
  qToBigEndian<quint32>(quint32(size.width()), header.data());
  qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
  // Depth decides the memory needed: 8000×8000 at 8 bytes a pixel is 512,000,000 bytes, over the
  // 402,653,184 of 384 MiB, while at 4 bytes it would be 256,000,000 and fit. The interlaced row
  // keeps 8 bits and so needs 10100×10100, which is 408,040,000 bytes.
  header[8] = char(depth);
  header[9] = 2;  // RGB
  header[12] = interlaced ? 1 : 0;
  // qCompress puts a four-byte length before the zlib stream, and IDAT must hold the stream alone,
  // hence mid(4). The 1000 zero bytes are far fewer than the declared size needs, so the row
  // depends on the size being refused before the pixels are decoded.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
         pngChunk("IDAT", qCompress(QByteArray(1000, '\0')).mid(4)) + pngChunk("IEND", {});
}

// Clears 01 to 18 under both extensions, leaving the faces to come from the base. Removing a file
// that isn't there merely returns false.
void noFaces(const QString& dir) {
  for (int k = 1; k <= 18; ++k)
    for (const char* ext : {"png", "bmp"}) QFile::remove(dir + QString("/%1.%2").arg(k, 2, 10, QChar('0')).arg(ext));
}

class PackBuilderChecks : public PackFolder, public ::testing::WithParamInterface<Check> {};

// Everything but the row's own change is a complete set, so the exit code, the message and the
// files left behind can be put down to that change.
TEST_P(PackBuilderChecks, AsTheGameWould) {
  const Check& c = GetParam();
  writeNumberedFaces(in());
  writeExtras(in());
  // Must follow both writes, which would otherwise put back what it removed or replaced.
  c.spoil(in());
  QStringList args = {in(), out()};
  if (c.base) {
    PackEntries base = readPack(gameDir() + "/blq.dll");
    // Stops here if the game's pack could not be read, before the row's change looks up entries
    // with at(), which throws for a missing name instead of adding it.
    ASSERT_FALSE(base.empty());
    c.base(base);
    // Beside the output folder, not in it, so that the file list checked at the end holds only
    // what the run made.
    const QString path = outDir() + "/../base.dll";
    writeZip(path, base);
    args = QStringList{"--base", path} + args;
  }
  const PackRun r = runPack(args);
  EXPECT_EQ(r.code, c.code) << r.err.toStdString();
  // Needs its own branch: contains("") is true of any text, so an unwanted warning would pass.
  if (*c.says == '\0') {
    EXPECT_EQ(r.err, QString()) << "nothing to warn of";
  } else {
    // The exit code also picks the prefix, so a warning printed as an error fails, and the other
    // way round.
    const QString line = QString::fromUtf8(c.code == 0 ? "timpa-pack: внимание: " : "timpa-pack: ошибка: ");
    EXPECT_TRUE(r.err.contains(line + "«") || r.err.contains(line + QString::fromUtf8("картинка «")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
  }
  // A refused run must leave no file at all, not even a partial pack.
  EXPECT_EQ(outFiles(), c.code == 0 ? QStringList{"blq.dll"} : QStringList()) << r.err.toStdString();
}

// Labels become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, PackBuilderChecks,
    ::testing::Values(
        // Sounds the game plays as silence.
        Check{"rotate_at_1_hz", [](const QString& d) { writeBytes(d + "/rotate.wav", pcm(1, 1, 16, 4000)); }, {}, 0,
              "«rotate.wav»: игра сыграет этот звук беззвучно (такая частота не поддерживается)"},
        Check{"strik_in_nine_channels", [](const QString& d) { writeBytes(d + "/strik.wav", pcm(44100, 9, 16, 4608)); },
              {}, 0, "«strik.wav»: игра сыграет этот звук беззвучно (такое число каналов не поддерживается)"},
        Check{"kare_of_no_bits", [](const QString& d) { writeBytes(d + "/kare.wav", pcm(44100, 1, 0, 4000)); }, {}, 0,
              "«kare.wav»: игра сыграет этот звук беззвучно (такой формат не поддерживается)"},
        Check{"kare_cut_short",
              [](const QString& d) {
                // The chunk declares 5000 bytes but only 100 follow.
                writeBytes(d + "/kare.wav", riff(formatChunk(22050, 1, 16) + chunk("data", QByteArray(100, 'x'), 5000)));
              },
              {}, 0, "«kare.wav»: игра сыграет этот звук беззвучно (данные обрываются)"},
        Check{"rotate_too_long_for_an_effect", [](const QString& d) { writeBytes(d + "/rotate.wav", pcm(4000, 1, 8, 390000)); },
              {}, 0, "«rotate.wav»: игра сыграет этот звук беззвучно (звук слишком длинный)"},
        Check{"strik_sound_before_its_format",
              [](const QString& d) {
                // The declared size matches the data here; only the order is wrong, since the
                // format must come before the data it describes.
                writeBytes(d + "/strik.wav", riff(chunk("data", QByteArray(100, 'x'), 100) + formatChunk(22050, 1, 16)));
              },
              {}, 0, "«strik.wav»: игра сыграет этот звук беззвучно (данные повреждены)"},
        // Backgrounds the game refuses, or shows cut or short of its window.
        Check{"board_wider_than_any_picture",
              [](const QString& d) { replace(d, "backfon1.bmp", "backfon1.png", pngOf({8200, 4})); }, {}, 1,
              "«backfon1.png»: игра не откроет эту картинку (картинка слишком велика: больше 8192 точек по стороне)"},
        Check{"board_larger_than_its_window",
              [](const QString& d) { replace(d, "backfon1.bmp", "backfon1.png", pngOf({900, 650})); }, {}, 0,
              "«backfon1.png» размером 900×650, а окно игры 809×597"},
        Check{"result_smaller_than_its_window",
              [](const QString& d) { replace(d, "backfon2.png", "backfon2.png", pngOf({300, 200})); }, {}, 0,
              "«backfon2.png» размером 300×200, а окно игры 396×216"},
        // What a base pack gives is judged as the player's own files are.
        Check{"base_face_cut_short", noFaces,
              [](PackEntries& p) {
                // A reference, so that the cut reaches the entry itself. Multiplying before
                // dividing matters in integers: 1000 bytes give 600, while 6 / 10 alone would be
                // 0.
                QByteArray& face = p.at("RCDATA/R005");
                face = face.left(face.size() * 6 / 10);
              },
              1, "(RCDATA/R005): игра не откроет эту картинку (данные обрываются)"},
        Check{"base_face_of_too_many_scans", noFaces,
              [](PackEntries& p) { p.at("RCDATA/R0012") = format_test::progressiveJpeg(64, 694); }, 1,
              "(RCDATA/R0012): игра не откроет эту картинку (данные повреждены)"},
        Check{"base_back_not_a_jpeg", [](const QString& d) { QFile::remove(d + "/back.png"); },
              [](PackEntries& p) { p.at("RCDATA/rub") = pngOf({73, 121}); }, 1,
              "(RCDATA/rub): игра не откроет эту картинку (это не JPEG)"},
        Check{"base_background_missing_rows", [](const QString& d) { QFile::remove(d + "/backfon2.png"); },
              [](PackEntries& p) { p.at("BITMAP/backfon2").chop(1000); }, 1,
              "(BITMAP/backfon2): игра не откроет эту картинку (картинка повреждена)"},
        Check{"base_sound_at_1_hz", [](const QString& d) { QFile::remove(d + "/rotate.wav"); },
              [](PackEntries& p) { p.at("WAVE/rotate") = pcm(1, 1, 16, 4000); }, 0,
              "(WAVE/rotate): игра сыграет этот звук беззвучно (такая частота не поддерживается)"},
        Check{"base_sound_no_wave", [](const QString& d) { QFile::remove(d + "/kare.wav"); },
              [](PackEntries& p) { p.at("WAVE/kare") = "ID3\x03 an mp3, really"; }, 1,
              "(WAVE/kare) — не звук RIFF WAVE"},
        // Pictures Qt would need more memory for than it may take.
        Check{"face_of_16_bits_a_channel_too_large_to_read",
              [](const QString& d) { replace(d, "03.png", "03.png", pngReadWhole({8000, 8000}, 16, false)); }, {}, 1,
              "картинка «03.png» размером 8000×8000 слишком велика: чтобы её прочитать, нужно больше 384 МиБ"},
        Check{"interlaced_back_too_large_to_read",
              [](const QString& d) { replace(d, "back.png", "back.png", pngReadWhole({10100, 10100}, 8, true)); }, {},
              1, "картинка «back.png» размером 10100×10100 слишком велика"},
        // The set at twice the size is judged as the plain one: the game
        // reads it on high-density screens.
        Check{"dense_board_background_of_five_points",
              [](const QString& d) { writeBytes(d + "/backfon1@2x.png", pngOf({5, 5})); }, {}, 0,
              "«backfon1@2x.png» размером 5×5, меньше 1618×1194: игра покажет вместо него backfon1"},
        Check{"dense_board_background_wider_than_any_picture",
              [](const QString& d) { writeBytes(d + "/backfon1@2x.png", pngOf({8200, 4})); }, {}, 1,
              "«backfon1@2x.png»: игра не откроет эту картинку (картинка слишком велика"},
        Check{"base_dense_face_not_a_jpeg", noFaces,
              [](PackEntries& p) { p.at("RCDATA/R003@2x") = pngOf({142, 242}); }, 1,
              "(RCDATA/R003@2x): игра не откроет эту картинку (это не JPEG)"},
        Check{"base_dense_back_cut_short", [](const QString& d) { QFile::remove(d + "/back.png"); },
              [](PackEntries& p) {
                // Only the picture at twice the size is cut; the plain RCDATA/rub stays whole, so
                // the refusal must come from this one.
                QByteArray& back = p.at("RCDATA/rub@2x");
                back = back.left(back.size() * 6 / 10);
              },
              1, "(RCDATA/rub@2x): игра не откроет эту картинку (данные обрываются)"},
        Check{"base_dense_result_background_of_five_points", [](const QString& d) { QFile::remove(d + "/backfon2.png"); },
              [](PackEntries& p) { p.at("BITMAP/backfon2@2x") = encoded({5, 5}, "BMP"); }, 0,
              "(BITMAP/backfon2@2x) размером 5×5, меньше 792×432: игра покажет вместо него backfon2"},
        // The game's own pack is all the game asks for: no word at all.
        Check{"all_from_a_sound_base",
              [](const QString& d) {
                // Faces and sounds are left to the base. The row's change does nothing, yet it
                // can't be `{}`: an empty function would mean no --base, and these pieces would be
                // missing.
                noFaces(d);
                for (const char* s : {"rotate.wav", "strik.wav", "kare.wav"}) QFile::remove(d + "/" + s);
              },
              [](PackEntries&) {}, 0, ""}),
    [](const ::testing::TestParamInfo<Check>& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace tools_test
