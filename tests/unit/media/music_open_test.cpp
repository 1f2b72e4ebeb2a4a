// Built into two programs: one with SDL's silent driver, one where no
// driver can be opened at all. A broken fon.wav must be told about in both.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "media/audio.h"
#include "media/error.h"

namespace {

struct MusicCase {
  const char* label;
  QByteArray bytes;
  bool opens;
  const char* says = nullptr;  // the whole message, where it is ours to write
};

const QByteArray kTune = fixtures::wave(0.3, 440, 0.5);

// A MIDI header that claims 65535 tracks, and one track of a single note.
const QByteArray kMidi = QByteArray("MThd\0\0\0\6\0\1\xff\xff\0\x60", 14) +
                         QByteArray("MTrk\0\0\0\x0c\0\x90\x3c\x40\x60\x80\x3c\0\0\xff\x2f\0", 20);
constexpr char kDamaged[] = "Не удалось открыть файл fon.wav: данные повреждены";

const MusicCase kMusic[] = {
    {"good", kTune, true},
    {"mono_8_khz", fixtures::wave(0.2, 440, 0.5, 8000, 1), true},
    {"empty", QByteArray(), false},
    {"cut_in_header", kTune.left(30), false},
    {"header_without_sound", kTune.left(44), false},
    {"cut_in_sound", kTune.left(5000), false},
    {"not_audio", QByteArray("hello, this is no sound at all\n").repeated(20), false},
    {"riff_but_not_wave", QByteArray("RIFF\x10\0\0\0AVI LIST\0\0\0\0", 20), false},
    {"wave_without_format", QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk"), false},
    // Only a WAVE reaches a decoder, whatever another format would cost.
    {"midi_of_65535_tracks", kMidi, false, kDamaged},
    {"ogg_page", QByteArray("OggS\0\x02", 6) + QByteArray(100, '\0'), false, kDamaged},
    {"mp3_tag", QByteArray("ID3\x04\0\0\0\0\0\0", 10) + QByteArray(2000, '\xff'), false, kDamaged},
};

class MusicOpen : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicOpen, BrokenFilesAreToldAboutByName) {
  const MusicCase& c = GetParam();
  fixtures::TempCwd cwd;
  fixtures::writeFile(cwd / "fon.wav", c.bytes);
  const std::string path = (cwd / "fon.wav").string();
  if (c.opens) {
    EXPECT_NO_THROW(media::audio().openMusic(path));
    EXPECT_NO_THROW(media::audio().playMusic());
    return;
  }
  try {
    media::audio().openMusic(path);
    FAIL() << "opened";
  } catch (const media::Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Не удалось открыть файл fon.wav: ", 0), 0u) << e.what();
    if (c.says) {
      EXPECT_EQ(std::string(e.what()), c.says);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, MusicOpen, ::testing::ValuesIn(kMusic),
                         [](const ::testing::TestParamInfo<MusicCase>& p) { return std::string(p.param.label); });

TEST(MusicOpen, MissingFileIsToldAbout) {
  fixtures::TempCwd cwd;
  EXPECT_THROW(media::audio().openMusic((cwd / "fon.wav").string()), media::Error);
}

}  // namespace
