/*
 * Checks how resources are read from a pack, a zip archive opened under a .dll name. Each test
 * builds its archive in memory, from the full fixture pack or a few entries of its own, writes it
 * into a folder and opens it by name. The first tests use well-formed packs and cover lookup,
 * folder order, the entry limit and pixels. The rest is table-driven: a BadPack row supplies
 * damaged bytes, packFrom() opens them, and read() checks that the failure shows at the stage the
 * row names.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <algorithm>
#include <functional>

#include "encode.h"
#include "fixtures.h"
#include "format/entries.h"
#include "media/error.h"
#include "media/files.h"
#include "media/pack.h"
#include "media/picture.h"

namespace fs = std::filesystem;
using fixtures::TempCwd;
using fixtures::ZipEntry;

namespace {

// The number is appended without padding, so 1 gives "R001" but 18 gives "R0018".
std::string tileName(int i) { return "R00" + std::to_string(i); }

// Opens by bare name, so `cwd` must still be the working folder; a second call in the same folder
// replaces the first file.
media::PackHandle packFrom(const TempCwd& cwd, const QByteArray& bytes) {
  fixtures::writeFile(cwd / "blq.dll", bytes);
  return media::openPack("blq.dll");
}

// The match is exact, case included: a name spelled differently from the fixture's entry removes
// nothing and leaves the pack whole.
std::vector<ZipEntry> without(std::vector<ZipEntry> entries, const std::string& name) {
  std::erase_if(entries, [&](const ZipEntry& e) { return e.name == name; });
  return entries;
}

// Drops whatever entry has this name in any case, so the pack never holds two that differ only by
// case. The replacement always ends up last, which packLeadBy() depends on.
std::vector<ZipEntry> with(std::vector<ZipEntry> entries, ZipEntry replacement) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::erase_if(entries, [&](const ZipEntry& e) { return lower(e.name) == lower(replacement.name); });
  entries.push_back(std::move(replacement));
  return entries;
}

TEST(Pack, GoodPackGivesEveryResource) {
  TempCwd cwd;
  const media::PackHandle pack = packFrom(cwd, fixtures::zipBytes(fixtures::fullPack()));
  ASSERT_TRUE(pack);
  for (int i = 1; i <= 18; ++i) {
    const media::Picture tile(media::readRCDATA(*pack, tileName(i)), tileName(i));
    // Each tile has its own width, 21 for the first and 38 for the eighteenth, so a mix-up between
    // two names shows as a wrong size.
    EXPECT_EQ(tile.size(), QSize(20 + i, 30)) << tileName(i);
    EXPECT_EQ(tile.image().size(), tile.size());
  }
  EXPECT_EQ(media::Picture(media::readRCDATA(*pack, "rub")).size(), QSize(40, 40));

  const QImage back1 = media::loadBitmap(*pack, "backfon1");
  EXPECT_EQ(back1.size(), QSize(64, 48));
  EXPECT_EQ(back1.format(), QImage::Format_RGB32);
  EXPECT_EQ(back1.pixel(1, 1), qRgb(255, 0, 0));
  // The last pixel of a 64 by 48 picture, diagonally opposite the one checked above.
  EXPECT_EQ(back1.pixel(63, 47), qRgb(255, 255, 255));
  EXPECT_EQ(media::loadBitmap(*pack, "BACKFON2").size(), QSize(32, 24));

  for (const char* w : {"rotate", "strik", "kare"}) {
    EXPECT_EQ(media::readEffect(*pack, w), fixtures::wave(0.05, 1000, 0.5)) << w;
    EXPECT_TRUE(media::findWAVE(*pack, w)) << w;
  }
}

TEST(Pack, TypeAndNameMatchWithoutRegardToCase) {
  TempCwd cwd;
  const media::PackHandle pack =
      packFrom(cwd, fixtures::zipBytes({{"rcdata/r001", "one"}, {"RCDATA/R002", "two"}}));
  ASSERT_TRUE(pack);
  EXPECT_EQ(media::readRCDATA(*pack, "R001"), "one");
  EXPECT_EQ(media::readRCDATA(*pack, "r002"), "two");
  // The type is part of the name: a tile is not a sound.
  EXPECT_FALSE(media::findWAVE(*pack, "R001"));
}

// The file on disk is upper case and the request lower case; the error text must repeat the
// request, not the name found on disk.
TEST(Pack, OpensFromEitherCaseAndNamesItAsAsked) {
  TempCwd cwd;
  fixtures::writeFile(cwd / "BLQ.DLL", fixtures::zipBytes({{"RCDATA/R001", "x"}}));
  const media::PackHandle pack = media::openPack("blq.dll");
  ASSERT_TRUE(pack);
  try {
    media::readRCDATA(*pack, "R0010");
    FAIL() << "missing resource read";
  } catch (const media::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Ресурс R0010 не найден в библиотеке blq.dll");
  }
  EXPECT_FALSE(media::openPack("blx.dll"));
}

TEST(Pack, ProgramFolderComesBeforeWorkingFolder) {
  TempCwd cwd;
  // The process id keeps test programs running at the same time from sharing a file in the program
  // folder, which, unlike the working folder, is not temporary.
  const std::string name = "timpa-test-" + std::to_string(::getpid()) + ".dll";
  const fs::path beside = media::programDir() / name;
  fixtures::writeFile(beside, fixtures::zipBytes({{"RCDATA/R001", "program"}}));
  // Removal sits in a destructor because a failing ASSERT_TRUE returns from the test at once, and
  // the file would otherwise stay beside the program.
  struct Remove {
    fs::path p;
    ~Remove() { fs::remove(p); }
  } remove{beside};
  fixtures::writeFile(cwd / name, fixtures::zipBytes({{"RCDATA/R001", "cwd"}}));
  const media::PackHandle pack = media::openPack(name);
  ASSERT_TRUE(pack);
  EXPECT_EQ(media::readRCDATA(*pack, "R001"), "program");
}

// Tests both sides of the boundary: exactly kMaxPackEntries entries open, one more is refused.
TEST(Pack, AtTheEntryLimitItStillOpens) {
  TempCwd cwd;
  std::vector<ZipEntry> entries;
  for (int i = 0; i < format::kMaxPackEntries; ++i) entries.push_back({"RCDATA/X" + std::to_string(i), "x"});
  EXPECT_TRUE(packFrom(cwd, fixtures::zipBytes(entries)));
  entries.push_back({"RCDATA/one-more", "x"});
  EXPECT_FALSE(packFrom(cwd, fixtures::zipBytes(entries)));
}

// A background is read from its entry as it goes, stored or deflated, and
// has the pixels Qt's own reader gives, cut to its window, in the layout
// asked for.
TEST(Pack, ABackgroundReadAsItGoesHasQtsPixels) {
  // A 24-bit row here takes 901 * 3 = 2703 bytes, which BMP pads to 2704, so a reader that forgets
  // the padding drifts by one byte per row.
  QImage picture(901, 603, QImage::Format_RGB32);  // taller and wider than the board, rows padded
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 251, (x * 7 + y) % 256));
  const QByteArray plain = fixtures::bmpOf(picture);
  const QSize board = format::backgroundSize(format::Window::Board, format::kStandard);
  const struct {
    const char* what;
    QByteArray bmp;
    bool store;
  } cases[] = {
      {"24-bit, stored", plain, true},
      {"24-bit, deflated", plain, false},
      {"24-bit, top-down", format_test::topDown(plain), true},
      {"8-bit, read whole", fixtures::bmpOf(picture.convertToFormat(QImage::Format_Indexed8)), false},
  };
  for (const auto& c : cases) {
    TempCwd cwd;
    const media::PackHandle pack = packFrom(cwd, fixtures::zipBytes(with(fixtures::fullPack(), {"BITMAP/backfon1", c.bmp, c.store})));
    ASSERT_TRUE(pack) << c.what;
    // The crop starts at the top left corner. For a bottom-up file those are the last rows stored,
    // for the top-down one the first.
    const QImage expected = QImage::fromData(c.bmp, "BMP").copy(QRect(QPoint(), board));
    for (const QImage::Format as : {QImage::Format_RGB32, QImage::Format_RGB888})
      EXPECT_EQ(media::loadBitmap(*pack, "backfon1", as), expected.convertToFormat(as)) << c.what << ", format " << as;
  }
}

// What a damaged pack must do when the named resource is asked for.
enum class Outcome {
  NoPack,         // openPack gives nullptr
  ReadThrows,     // the read itself throws media::Error with `message`
  PictureThrows,  // the tile reads, its header does not
  ImageThrows,    // the header reads, the pixels do not
  NullBitmap,     // a missing background is an empty picture
  NoWave,         // findWAVE gives nothing
};

// Selects which media calls read() makes for the row's resource.
enum class Kind { Tile, Bitmap, Wave, FindWave };

// One row of the damage table. `bytes` is a function so that an archive is built only when its
// case runs. `message` is compared, as a whole, only for ReadThrows; the other outcomes leave it
// empty.
struct BadPack {
  const char* label;
  std::function<QByteArray()> bytes;
  Kind kind;
  const char* resource;
  Outcome outcome;
  const char* message = "";
};

// Keeps the leading fraction `keep`, rounded down to whole bytes. Cutting a zip this way loses its
// central directory, which is stored at the end.
QByteArray truncated(const QByteArray& b, double keep) {
  return b.left(static_cast<qsizetype>(static_cast<double>(b.size()) * keep));
}

QByteArray garbled(QByteArray b) {
  // A fixed scribble over the middle half: entropy data that decodes into nonsense.
  quint32 x = 12345;
  // By these bounds the middle third is overwritten: in 900 bytes, offsets 300 to 599. The start,
  // with the header, and the end stay intact, so the size can still be read while the pixels fail.
  for (qsizetype i = b.size() / 3; i < b.size() * 2 / 3; ++i) {
    // Unsigned arithmetic wraps at 32 bits, and the fixed seed makes the same bytes on every run.
    x = x * 1103515245 + 12345;
    b[i] = static_cast<char>(x >> 24);
  }
  return b;
}

const QByteArray& bigJpeg() {
  static const QByteArray b = fixtures::jpegOf(fixtures::quadrants(200, 150));
  return b;
}

// A full pack whose first entry is `first`, so its local header starts the
// file and its checksum is at a known place.
QByteArray packLeadBy(ZipEntry first) {
  std::vector<ZipEntry> entries = with(fixtures::fullPack(), first);
  // with() has put the entry last; the rotation brings it to the front and keeps the others in
  // order.
  std::rotate(entries.begin(), entries.end() - 1, entries.end());
  return fixtures::zipBytes(entries);
}

// A stored entry whose checksum no longer matches its data.
QByteArray badChecksum() {
  // Stored rather than deflated, so the checksum is the only thing wrong with the entry.
  QByteArray zip = packLeadBy({"RCDATA/R001", QByteArray(12345, 'a'), true});
  EXPECT_TRUE(zip.startsWith("PK\x03\x04"));
  // The CRC-32 follows the signature (4 bytes) and five two-byte fields of the local header: 4 +
  // 10 = 14.
  const auto crc = qFromLittleEndian<quint32>(zip.constData() + 14);
  // Patching each occurrence keeps the zip's two records of the checksum in agreement, so the
  // mismatch can come only from the data. Flipping one bit guarantees a different value.
  fixtures::patchAll(zip, crc, crc ^ 1);
  return zip;
}

// A plain 24-bit background as a game screen has it: 600 × 400.
QByteArray plainBackground() { return fixtures::bmpOf(fixtures::quadrants(600, 400)); }

// The entry is uncompressed and first in the file, so its checksum lies at offset 14, as
// badBitmapChecksum() needs.
QByteArray stored(const char* name, const QByteArray& data) { return packLeadBy({name, data, true}); }

// A background read as it goes, whose checksum fails only at its end.
QByteArray badBitmapChecksum() {
  // The bitmap itself is valid: its header and every row can be read, and only the check over the
  // whole entry can refuse it.
  QByteArray zip = stored("BITMAP/backfon1", plainBackground());
  const auto crc = qFromLittleEndian<quint32>(zip.constData() + 14);
  fixtures::patchAll(zip, crc, crc ^ 1);
  return zip;
}

// The background above with a header claiming `rows` rows: more than its bytes hold.
QByteArray rowsClaimed(qint32 rows) {
  QByteArray bmp = plainBackground();
  // The height follows the 14-byte file header, the 4-byte header size and the 4-byte width, at
  // offset 22. Claiming 900 rows of 600 * 3 = 1800 bytes asks for 1,620,000 bytes where 720,000
  // are present.
  qToLittleEndian<qint32>(rows, bmp.data() + 22);
  return bmp;
}

// Both headers claim `claimed` bytes for a deflated entry of 12345.
QByteArray lyingSize(quint32 claimed) {
  QByteArray zip = packLeadBy({"RCDATA/R001", QByteArray(12345, 'b')});
  // The patch searches for the value 12345 itself, so the data length above and this number must
  // change together. Callers claim 20000 and 12000, one on each side of the truth.
  fixtures::patchAll(zip, 12345, claimed);
  return zip;
}

// Each row spoils one thing and names the resource that should reveal it. Names passed to
// without() use the fixture's own mixed-case spelling, while with() accepts any case. A ReadThrows
// row needs its full message, and must leave the "rotate" sound intact because the test looks it
// up afterwards.
const BadPack kBadPacks[] = {
    {"not_a_zip", [] { return QByteArray("MZ this is no archive"); }, Kind::Tile, "R001", Outcome::NoPack},
    {"empty_file", [] { return QByteArray(); }, Kind::Tile, "R001", Outcome::NoPack},
    {"truncated_zip", [] { return truncated(fixtures::zipBytes(fixtures::fullPack()), 0.6); }, Kind::Tile,
     "R001", Outcome::NoPack},
    {"thousands_of_entries",
     [] {
       // The entries are tiny and well formed, so it is their number that gets the pack refused.
       std::vector<ZipEntry> many;
       for (int i = 0; i < 3000; ++i) many.push_back({"RCDATA/N" + std::to_string(i), "x"});
       return fixtures::zipBytes(many);
     },
     Kind::Tile, "R001", Outcome::NoPack},
    {"missing_tile", [] { return fixtures::zipBytes(without(fixtures::fullPack(), "rcdata/r0010")); },
     Kind::Tile, "R0010", Outcome::ReadThrows, "Ресурс R0010 не найден в библиотеке blq.dll"},
    {"oversize_entry",
     [] { return fixtures::zipBytes(with(fixtures::fullPack(), {"RCDATA/R005", QByteArray(20 << 20, '\0')})); },
     Kind::Tile, "R005", Outcome::ReadThrows, "Ресурс R005 в библиотеке blq.dll слишком велик"},
    {"bad_checksum", badChecksum, Kind::Tile, "R001", Outcome::ReadThrows,
     "Ресурс R001 в библиотеке blq.dll повреждён"},
    {"claims_more_than_it_has", [] { return lyingSize(20000); }, Kind::Tile, "R001", Outcome::ReadThrows,
     "Ресурс R001 в библиотеке blq.dll повреждён"},
    {"claims_less_than_it_has", [] { return lyingSize(12000); }, Kind::Tile, "R001", Outcome::ReadThrows,
     "Ресурс R001 в библиотеке blq.dll повреждён"},
    {"corrupt_jpeg_header",
     [] { return fixtures::zipBytes(with(fixtures::fullPack(), {"RCDATA/R003", "GIF89a not a jpeg"})); },
     Kind::Tile, "R003", Outcome::PictureThrows},
    {"jpeg_cut_at_60_percent",
     [] { return fixtures::zipBytes(with(fixtures::fullPack(), {"RCDATA/R0018", truncated(bigJpeg(), 0.6)})); },
     Kind::Tile, "R0018", Outcome::ImageThrows},
    {"jpeg_garbage_inside",
     [] { return fixtures::zipBytes(with(fixtures::fullPack(), {"RCDATA/rub", garbled(bigJpeg())})); },
     Kind::Tile, "rub", Outcome::ImageThrows},
    {"corrupt_bmp",
     [] {
       // The whole file is 54 header bytes plus 48 rows of 192, or 9270. Half of it, 4635 bytes,
       // keeps the header but ends within the 24th stored row.
       const QByteArray bmp = fixtures::bmpOf(fixtures::quadrants(64, 48));
       return fixtures::zipBytes(with(fixtures::fullPack(), {"BITMAP/backfon1", truncated(bmp, 0.5)}));
     },
     Kind::Bitmap, "backfon1", Outcome::ReadThrows, "Ресурс backfon1 в библиотеке blq.dll повреждён"},
    {"bmp_bad_checksum", badBitmapChecksum, Kind::Bitmap, "backfon1", Outcome::ReadThrows,
     "Ресурс backfon1 в библиотеке blq.dll повреждён"},
    {"bmp_rows_past_its_entry", [] { return stored("BITMAP/backfon1", rowsClaimed(900)); }, Kind::Bitmap,
     "backfon1", Outcome::ReadThrows, "Ресурс backfon1 в библиотеке blq.dll повреждён"},
    {"bmp_not_a_bmp",
     [] { return fixtures::zipBytes(with(fixtures::fullPack(), {"BITMAP/backfon2", "just text"})); },
     Kind::Bitmap, "backfon2", Outcome::ReadThrows, "Ресурс backfon2 в библиотеке blq.dll повреждён"},
    {"missing_bmp", [] { return fixtures::zipBytes(without(fixtures::fullPack(), "BITMAP/backfon2")); },
     Kind::Bitmap, "backfon2", Outcome::NullBitmap},
    {"non_riff_wave",
     [] { return fixtures::zipBytes(with(fixtures::fullPack(), {"WAVE/strik", "OggS not a riff wave"})); },
     Kind::Wave, "strik", Outcome::ReadThrows, "Ресурс strik в библиотеке blq.dll повреждён"},
    {"non_riff_wave_found",
     [] { return fixtures::zipBytes(with(fixtures::fullPack(), {"WAVE/kare", "RIFF\x04\0\0\0AVI "})); },
     Kind::FindWave, "kare", Outcome::ReadThrows, "Ресурс kare в библиотеке blq.dll повреждён"},
    {"missing_wave", [] { return fixtures::zipBytes(without(fixtures::fullPack(), "Wave/KARE")); },
     Kind::Wave, "kare", Outcome::ReadThrows, "Ресурс kare не найден в библиотеке blq.dll"},
    {"missing_wave_found", [] { return fixtures::zipBytes(without(fixtures::fullPack(), "Wave/KARE")); },
     Kind::FindWave, "kare", Outcome::NoWave},
};

// Asks for the resource and checks the outcomes that show after a successful read. For ReadThrows
// it catches nothing: the error leaves through here to the caller, which compares the message.
void read(const media::Pack& pack, Kind kind, const std::string& name, Outcome outcome) {
  switch (kind) {
    case Kind::Tile: {
      const QByteArray bytes = media::readRCDATA(pack, name);
      if (outcome == Outcome::PictureThrows) {
        // The constructor alone must throw, since it is what parses the header.
        EXPECT_THROW(media::Picture(bytes, name), media::Error);
        return;
      }
      const media::Picture tile(bytes, name);
      // The size comes from the header, so it must be valid even when decoding the pixels below
      // throws.
      EXPECT_FALSE(tile.size().isEmpty());
      if (outcome == Outcome::ImageThrows) {
        EXPECT_THROW(tile.image(), media::Error);
      }
      return;
    }
    case Kind::Bitmap:
      // Works in both directions: a missing background must give a null image, and a present one
      // must not.
      EXPECT_EQ(media::loadBitmap(pack, name).isNull(), outcome == Outcome::NullBitmap);
      return;
    case Kind::Wave:
      // Damage is findWAVE's to tell, a missing sound readEffect's.
      if (!media::findWAVE(pack, name)) media::readEffect(pack, name);
      return;
    case Kind::FindWave: EXPECT_EQ(media::findWAVE(pack, name).has_value(), outcome != Outcome::NoWave); return;
  }
}

class DamagedPack : public ::testing::TestWithParam<BadPack> {};

// An unopened pack ends the case early, since there is nothing to read from. Outcomes other than
// ReadThrows are checked inside read(), where an unexpected exception fails the test. Only
// ReadThrows has its message compared.
TEST_P(DamagedPack, FailsTheWayThePlayerIsToldAbout) {
  const BadPack& c = GetParam();
  TempCwd cwd;
  const media::PackHandle pack = packFrom(cwd, c.bytes());
  if (c.outcome == Outcome::NoPack) {
    EXPECT_FALSE(pack);
    return;
  }
  ASSERT_TRUE(pack);
  if (c.outcome != Outcome::ReadThrows) {
    read(*pack, c.kind, c.resource, c.outcome);
    return;
  }
  try {
    read(*pack, c.kind, c.resource, c.outcome);
    // Reached only when the read succeeds. It records the failure without leaving the test, so the
    // check after the catch still runs.
    ADD_FAILURE() << "no error";
  } catch (const media::Error& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
  // The damage is confined to that one resource.
  EXPECT_TRUE(media::findWAVE(*pack, "rotate"));
}

// The labels become part of the test names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPack, ::testing::ValuesIn(kBadPacks),
                         [](const ::testing::TestParamInfo<BadPack>& p) { return std::string(p.param.label); });

}  // namespace
