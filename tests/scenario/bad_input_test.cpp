// Hostile and broken outside files, each through a whole start: what the
// player is told, where the game goes on, and that the flag file keeps
// nothing but a level.
#include <QDir>
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "board/game.h"
#include "media/audio.h"
#include "progress/record.h"
#include "progress/store.h"
#include "support/game.h"

using testing_support::GameTest;
using testing_support::rewritePack;

namespace {

using testing_support::kPlay;

enum class Then {
  Ends,           // the run ends after the boxes
  Stops,          // the start sequence stops; the board stays, Esc is off
  Plays,          // the game reaches play
  PlaysNoFlag,    // it reaches play, but Esc cannot store the level
};

struct BadInput {
  const char* name;
  std::function<void(GameTest&)> spoil;
  std::vector<const char*> boxes;  // a piece of each box's text, in order
  Then then;
  std::function<void(GameTest&)> after = nullptr;  // what else must hold at the end
  bool realAudio = false;  // the music through the real audio path
};

void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }

// The bytes of a literal, NULs included, without its closing one.
template <std::size_t N>
QByteArray bytes(const char (&s)[N]) {
  return QByteArray(s, N - 1);
}

class Spoiled : public GameTest {
 public:
  void TestBody() override {}
  void changePack(const std::vector<std::string>& drop,
                  const std::vector<std::pair<std::string, QByteArray>>& replace = {}) {
    rewritePack(path("blq.dll"), path("new.dll"), drop, replace);
    QFile::remove(path("blq.dll"));
    QFile::rename(path("new.dll"), path("blq.dll"));
  }
};

QByteArray jpegEntry(Spoiled& g, const char* face) {
  // Read the real face through a copy of the pack, before it is spoiled.
  auto pack = media::openPackFile(g.path("blq.dll").toStdString());
  return media::readRCDATA(*pack, face);
}

void link(GameTest& g, const char* name, const char* target) {
  QFile::remove(static_cast<Spoiled&>(g).path(name));
  ASSERT_EQ(symlink(target, static_cast<Spoiled&>(g).path(name).toLocal8Bit().constData()), 0);
}

Spoiled& as(GameTest& g) { return static_cast<Spoiled&>(g); }

// The odd files a path may be instead of what it should be.
enum class Odd { Pipe, Device, HardLink, LinkLoop, Folder };

// Puts `kind` at `name` in the game's folder. A hard link shares the data
// of "elsewhere/keep", which holds `keep` (what a good file there holds).
void plant(GameTest& g, const QString& name, Odd kind, const QByteArray& keep = "precious") {
  const QString path = as(g).path(name);
  const QByteArray p = QFile::encodeName(path);
  QDir(as(g).path("")).mkdir("elsewhere");
  as(g).writeFile("elsewhere/keep", keep);
  QFile::remove(path);
  switch (kind) {
    case Odd::Pipe: ASSERT_EQ(mkfifo(p.constData(), 0644), 0); break;
    case Odd::Device: ASSERT_EQ(symlink("/dev/zero", p.constData()), 0); break;
    case Odd::HardLink:
      ASSERT_EQ(::link(QFile::encodeName(as(g).path("elsewhere/keep")).constData(), p.constData()), 0);
      break;
    case Odd::LinkLoop: ASSERT_EQ(symlink(p.constData(), p.constData()), 0); break;
    case Odd::Folder: ASSERT_TRUE(QDir(as(g).path("")).mkdir(name)); break;
  }
}

// A tenth of a second of 8-bit silence at 8 kHz.
QByteArray tinyWave() {
  QByteArray w = bytes("RIFF\x44\x03\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00"
                       "\x40\x1f\x00\x00\x01\x00\x08\x00" "data\x20\x03\x00\x00");
  return w + QByteArray(800, '\x80');
}

// A 1-bit BMP of alternate black and white pixels: an outline of w * h / 2
// rectangles.
QByteArray checkerboardBmp(int w, int h) {
  const int row = (w + 31) / 32 * 4;
  QByteArray data(row * h, '\0');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + y) % 2) data[(h - 1 - y) * row + x / 8] = static_cast<char>(data[(h - 1 - y) * row + x / 8] | (0x80 >> (x % 8)));
  QByteArray out("BM");
  const auto put = [&out](quint32 v, int n) {
    for (int i = 0; i < n; ++i) out.append(static_cast<char>(v >> (8 * i)));
  };
  const quint32 offset = 14 + 40 + 8;
  put(offset + static_cast<quint32>(data.size()), 4), put(0, 4), put(offset, 4);
  put(40, 4), put(static_cast<quint32>(w), 4), put(static_cast<quint32>(h), 4), put(1, 2), put(1, 2);
  put(0, 4), put(static_cast<quint32>(data.size()), 4), put(2835, 4), put(2835, 4), put(2, 4), put(2, 4);
  put(0, 4), put(0x00ffffff, 4);
  return out + data;
}

std::function<void(GameTest&)> unshaped(bool board) {
  return [board](GameTest& g) {
    const QWidget& window = board ? static_cast<QWidget&>(*g.boardWin) : static_cast<QWidget&>(*g.resultWin);
    EXPECT_TRUE(window.mask().isEmpty()) << "the window keeps its whole rectangle";
  };
}

std::function<void(GameTest&)> keeps(const char* text) {
  return [text](GameTest& g) { EXPECT_EQ(g.readFile("elsewhere/keep"), QByteArray(text)); };
}

const BadInput kBadInputs[] = {
    {"directory_for_pack", [](GameTest& g) {
       QFile::remove(as(g).path("blq.dll"));
       QDir(as(g).path("")).mkdir("blq.dll");
     }, {"Библиотека blq.dll не найдена"}, Then::Ends},
    {"names_in_other_cases", [](GameTest& g) {
       for (const char* n : {"blq.dll", "blx.dll", "lbf.me"})
         QFile::rename(as(g).path(n), as(g).path(QString::fromLatin1(n).toUpper()));
     }, {}, Then::Plays},
    {"pack_not_a_zip", [](GameTest& g) { as(g).writeFile("blq.dll", QByteArray(5000, 'z')); },
     {"Библиотека blq.dll повреждена"}, Then::Ends},
    {"pack_truncated", [](GameTest& g) {
       as(g).writeFile("blq.dll", as(g).readFile("blq.dll").left(40000));
     }, {"Библиотека blq.dll повреждена"}, Then::Ends},
    {"pack_with_thousands_of_entries", [](GameTest& g) {
       std::vector<std::pair<std::string, QByteArray>> junk;
       for (int i = 0; i < 3000; ++i) junk.push_back({"junk/" + std::to_string(i), "x"});
       as(g).changePack({}, junk);
     }, {"Библиотека blq.dll повреждена"}, Then::Ends},
    {"face_far_larger_than_the_cap", [](GameTest& g) {
       as(g).changePack({}, {{"RCDATA/R005", QByteArray(40 << 20, '\0')}});
     }, {"R005"}, Then::Stops},
    {"missing_face", [](GameTest& g) { as(g).changePack({"RCDATA/R0010"}); }, {"R0010"}, Then::Stops},
    {"missing_back", [](GameTest& g) { as(g).changePack({"RCDATA/rub"}); }, {"rub"}, Then::Stops},
    {"missing_board_background", [](GameTest& g) { as(g).changePack({"BITMAP/backfon1"}); },
     {"backfon1"}, Then::Plays},
    {"missing_result_background", [](GameTest& g) { as(g).changePack({"BITMAP/backfon2"}); },
     {"backfon2"}, Then::Plays},
    {"missing_turning_sound", [](GameTest& g) { as(g).changePack({"WAVE/rotate"}); }, {"rotate"},
     Then::Stops},
    {"missing_pair_and_result_sounds", [](GameTest& g) {
       as(g).changePack({"WAVE/strik", "WAVE/kare"});
     }, {}, Then::Plays},
    {"jpeg_header_broken", [](GameTest& g) {
       as(g).changePack({}, {{"RCDATA/R001", bytes("\xff\xd8\xff\xe0 broken")}});
     }, {"R001"}, Then::Stops},
    {"jpeg_data_broken_halfway", [](GameTest& g) {
       const QByteArray face = jpegEntry(as(g), "R001");
       as(g).changePack({}, {{"RCDATA/R001", face.left(face.size() * 6 / 10)}});
     }, {"R001"}, Then::Plays},
    {"bmp_corrupt", [](GameTest& g) {
       as(g).changePack({}, {{"BITMAP/backfon1", bytes("BM\x10\x00\x00\x00 not a bitmap")}});
     }, {"backfon1"}, Then::Plays},
    // A damaged turning sound is silence, not the end of the game.
    {"turning_sound_not_a_wave", [](GameTest& g) {
       as(g).changePack({}, {{"WAVE/rotate", QByteArray("RIFX nonsense")}});
     }, {}, Then::Plays},
    {"turning_sound_fails_its_checksum", [](GameTest& g) {
       testing_support::spoilChecksum(as(g).path("blq.dll"), "WAVE/rotate");
     }, {}, Then::Plays},
    {"flag_of_nul_bytes", [](GameTest& g) { as(g).writeFile("lbf.me", QByteArray(32, '\0')); }, {},
     Then::Plays},
    {"flag_that_never_ends", [](GameTest& g) { link(g, "lbf.me", "/dev/zero"); }, {}, Then::Plays},
    {"flag_that_cannot_be_read", [](GameTest& g) { link(g, "lbf.me", "/proc/self/mem"); },
     {"lbf.me", "Библиотека"}, Then::Stops},
    {"flag_that_is_a_pipe", [](GameTest& g) {
       QFile::remove(as(g).path("lbf.me"));
       ASSERT_EQ(mkfifo(as(g).path("lbf.me").toLocal8Bit().constData(), 0600), 0);
     }, {"lbf.me"}, Then::PlaysNoFlag},
    // Outlines no window can have: refused, the window kept whole.
    {"board_background_a_huge_checkerboard", [](GameTest& g) {
       as(g).changePack({}, {{"BITMAP/backfon1", checkerboardBmp(8192, 4096)}});
     }, {"backfon1 слишком сложен"}, Then::Plays, unshaped(true)},
    {"board_background_a_checkerboard", [](GameTest& g) {
       as(g).changePack({}, {{"BITMAP/backfon1", checkerboardBmp(809, 597)}});
     }, {"backfon1 слишком сложен"}, Then::Plays, unshaped(true)},
    {"result_background_a_huge_checkerboard", [](GameTest& g) {
       as(g).changePack({}, {{"BITMAP/backfon2", checkerboardBmp(8192, 4096)}});
     }, {"backfon2 слишком сложен"}, Then::Plays, unshaped(false)},
    // Odd files at each path the game opens.
    {"flag_that_is_a_hard_link", [](GameTest& g) { plant(g, "lbf.me", Odd::HardLink, "false\n"); }, {},
     Then::Plays, keeps("false")},
    {"flag_that_is_a_link_loop", [](GameTest& g) { plant(g, "lbf.me", Odd::LinkLoop); },
     {"Файл lbf.me не найден"}, Then::Ends},
    {"flag_that_is_a_folder", [](GameTest& g) { plant(g, "lbf.me", Odd::Folder); },
     {"Файл lbf.me не найден"}, Then::Ends},
    {"pipe_where_the_new_flag_goes", [](GameTest& g) { plant(g, ".lbf.me.new", Odd::Pipe); }, {},
     Then::Plays},
    {"device_where_the_new_flag_goes", [](GameTest& g) { plant(g, ".lbf.me.new", Odd::Device); }, {},
     Then::Plays},
    {"hard_link_where_the_new_flag_goes", [](GameTest& g) { plant(g, ".lbf.me.new", Odd::HardLink); },
     {}, Then::Plays, keeps("precious")},
    {"link_loop_where_the_new_flag_goes", [](GameTest& g) { plant(g, ".lbf.me.new", Odd::LinkLoop); },
     {}, Then::Plays},
    {"folder_where_the_new_flag_goes", [](GameTest& g) { plant(g, ".lbf.me.new", Odd::Folder); }, {},
     Then::Plays},
    {"pack_that_is_a_pipe", [](GameTest& g) { plant(g, "blq.dll", Odd::Pipe); },
     {"Библиотека blq.dll повреждена"}, Then::Ends},
    {"pack_that_is_a_device", [](GameTest& g) { plant(g, "blq.dll", Odd::Device); },
     {"Библиотека blq.dll повреждена"}, Then::Ends},
    {"pack_that_is_a_hard_link", [](GameTest& g) {
       const QByteArray pack = as(g).readFile("blq.dll");
       plant(g, "blq.dll", Odd::HardLink, pack);
     }, {}, Then::Plays},
    {"pack_that_is_a_link_loop", [](GameTest& g) { plant(g, "blq.dll", Odd::LinkLoop); },
     {"Библиотека blq.dll не найдена"}, Then::Ends},
    {"second_pack_that_is_a_pipe", [](GameTest& g) { plant(g, "blx.dll", Odd::Pipe); }, {}, Then::Plays},
    {"music_that_is_a_pipe", [](GameTest& g) { plant(g, "fon.wav", Odd::Pipe); }, {"fon.wav"},
     Then::Stops, nullptr, true},
    {"music_that_is_a_device", [](GameTest& g) { plant(g, "fon.wav", Odd::Device); }, {"fon.wav"},
     Then::Stops, nullptr, true},
    {"music_that_is_a_hard_link", [](GameTest& g) {
       plant(g, "fon.wav", Odd::HardLink, tinyWave());
     }, {}, Then::Plays, nullptr, true},
    {"music_that_is_a_link_loop", [](GameTest& g) { plant(g, "fon.wav", Odd::LinkLoop); }, {},
     Then::Plays, nullptr, true},
    {"music_that_is_a_folder", [](GameTest& g) { plant(g, "fon.wav", Odd::Folder); }, {}, Then::Plays, nullptr, true},
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreToldClearlyAndTheGameGoesOnWhereItShould) {
  Spoiled game;
  if (GetParam().realAudio) media::setAudio(nullptr);
  const QByteArray flagBefore = game.readFile("lbf.me");
  GetParam().spoil(game);
  if (::testing::Test::HasFatalFailure()) return;
  game.keyAt(kPlay + 1000, Qt::Key_Escape);
  game.start();
  game.clock.runTo(kPlay + 5000);

  ASSERT_EQ(game.boxes.size(), GetParam().boxes.size());
  for (std::size_t i = 0; i < game.boxes.size(); ++i)
    EXPECT_TRUE(game.boxes[i].text.contains(QString::fromUtf8(GetParam().boxes[i])))
        << game.boxes[i].text.toStdString();
  switch (GetParam().then) {
    case Then::Ends:
      EXPECT_FALSE(game.boxes[0].error) << "a message, not an error";
      EXPECT_TRUE(game.boardClosed());
      break;
    case Then::Stops:
      EXPECT_TRUE(game.boxes[0].error);
      EXPECT_FALSE(game.ready());
      EXPECT_FALSE(game.boardClosed()) << "Esc stays off";
      break;
    case Then::Plays:
      for (const auto& box : game.boxes) EXPECT_TRUE(box.error);
      EXPECT_TRUE(game.ready());
      EXPECT_TRUE(game.boardClosed()) << "Esc ends the game";
      break;
    case Then::PlaysNoFlag:
      EXPECT_TRUE(game.boxes[0].error);
      EXPECT_TRUE(game.ready());
      EXPECT_FALSE(game.boardClosed());
      break;
  }
  if (GetParam().after) GetParam().after(game);
  const QFileInfo info(game.path("lbf.me"));
  if (info.isSymLink() || !info.isFile()) return;  // a device or pipe keeps no text
  const QByteArray flag = game.readFile("lbf.me");
  if (GetParam().then == Then::Plays)
    EXPECT_EQ(flag, "false");
  else
    EXPECT_TRUE(flag == flagBefore || flag == "false" || flag == "true") << flag.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const auto& p) { return std::string(p.param.name); });

// Broken music files through the real audio path: the error box names the
// file, the start sequence stops before Esc is armed, and play goes on.
class BrokenMusic : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenMusic, ShowsTheErrorAndLeavesEscOff) {
  media::setAudio(nullptr);
  // A header that promises 4096 bytes of sound and has none.
  const QByteArray cut = bytes("RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00"
                               "\x88\x58\x01\x00\x02\x00\x10\x00" "data\x00\x10\x00\x00");
  // Whole, stereo 16-bit at 1 Hz: it would grow 44100-fold as it plays.
  const QByteArray slow = bytes("RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00"
                                "\x01\x00\x00\x00\x04\x00\x00\x00\x04\x00\x10\x00"
                                "data\x00\x10\x00\x00") +
                          QByteArray(4096, '\x10');
  // A MIDI file whose header claims 65535 tracks: no WAVE, so no decoder.
  const QByteArray midi = bytes("MThd\0\0\0\6\0\1\xff\xff\0\x60MTrk\0\0\0\4\0\xff\x2f\0");
  const std::string kind = GetParam();
  writeFile("fon.wav", kind == "empty"       ? QByteArray()
                       : kind == "truncated" ? cut
                       : kind == "1_hz"      ? slow
                       : kind == "midi"      ? midi
                                             : QByteArray(3000, 'q'));
  keyAt(kPlay + 1000, Qt::Key_Escape);
  start();
  clock.runTo(kPlay + 4000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains("fon.wav")) << boxes[0].text.toStdString();
  EXPECT_FALSE(ready());
  EXPECT_TRUE(boardWin->clockTimer.enabled());
  EXPECT_FALSE(boardClosed());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenMusic, ::testing::Values("empty", "truncated", "not_audio", "1_hz", "midi"));

// Ends the test program, saying what hung, when `work` has not returned in
// a minute: a file that blocks the game fails the test instead of hanging it.
template <typename F>
auto unlessItHangs(const char* what, F&& work) {
  std::mutex lock;
  std::condition_variable doneSignal;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> hold(lock);
    if (!doneSignal.wait_for(hold, std::chrono::minutes(1), [&] { return done; })) {
      std::fprintf(stderr, "%s hangs\n", what);
      std::_Exit(1);
    }
  });
  auto result = work();
  {
    const std::lock_guard<std::mutex> hold(lock);
    done = true;
  }
  doneSignal.notify_one();
  watchdog.join();
  return result;
}

struct OddRecord {
  Odd kind;
  std::size_t games;    // read by the progress window
  bool kept;            // a finished game's line
};

void PrintTo(const OddRecord& r, std::ostream* os) { *os << static_cast<int>(r.kind); }

std::string nameOfRecord(const ::testing::TestParamInfo<OddRecord>& p) {
  static const char* const kNames[] = {"pipe", "device", "hard_link", "link_loop", "folder"};
  return kNames[static_cast<int>(p.param.kind)];
}

class OddResults : public Spoiled, public ::testing::WithParamInterface<OddRecord> {};

// results.csv as an odd file: the progress window reads nothing from it
// and says why, a finished game that cannot be kept is told lost; neither
// waits. A hard link is the player's own file under a second name.
TEST_P(OddResults, AreReadAndWrittenOnlyAsFiles) {
  const QByteArray record = "2026-12-16T18:05:00+03:00,1,95,40,18,133,\"Отлично\"\n";
  plant(*this, "results.csv", GetParam().kind, progress::header() + record);
  if (HasFatalFailure()) return;
  ::testing::internal::CaptureStderr();
  const std::size_t read = unlessItHangs("reading results.csv", [] {
    return progress::readRecords(progress::kResultsFile).size();
  });
  const std::string readSays = ::testing::internal::GetCapturedStderr();
  ::testing::internal::CaptureStderr();
  QObject resultWindow;
  unlessItHangs("writing results.csv", [&] {
    progress::recordFinishedGame(resultWindow, {{}, 1, 95, 40, 18, 133, QStringLiteral("Отлично")});
    return 0;
  });
  const std::string writeSays = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(read, GetParam().games);
  EXPECT_EQ(readSays.find("results.csv") != std::string::npos, GetParam().games == 0) << readSays;
  EXPECT_EQ(writeSays.find("игра не записана в results.csv") != std::string::npos, !GetParam().kept)
      << writeSays;
  if (GetParam().kept) {
    EXPECT_EQ(progress::parse(readFile("elsewhere/keep")).size(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OddResults,
                         ::testing::Values(OddRecord{Odd::Pipe, 0, false},
                                           OddRecord{Odd::Device, 0, false},
                                           OddRecord{Odd::HardLink, 1, true},
                                           OddRecord{Odd::LinkLoop, 0, false},
                                           OddRecord{Odd::Folder, 0, false}),
                         nameOfRecord);

// An unwritable flag file at each way out of the result window: the error
// box shows, the window stays usable, nothing else is written.
class UnwritableFlag : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnwritableFlag, AtTheResultLinksShowsTheErrorAndKeepsTheWindow) {
  start();
  board::showResult = [] { result::showModally(); };
  clock.at(kPlay, [this] {
    link(*this, "lbf.me", "/dev/full");
    const auto pairs = testing_support::pairsOnBoard();
    for (int k = 1; k <= 18; ++k) {
      pressTile(kPlay + 500 + 1300 * (k - 1), pairs[k].first);
      pressTile(kPlay + 700 + 1300 * (k - 1), pairs[k].second);
    }
  });
  const std::uint32_t shown = kPlay + 700 + 1300 * 17 + 270 + 510;
  clickLink(shown + 500, GetParam() == 4 ? resultWin->quitLink : resultWin->againLink);
  bool visible = false;
  int alpha = -1;
  clock.at(shown + 2500, [&] {
    visible = resultWin->isVisible();
    alpha = resultWin->alpha;
    resultWin->close();
  });
  clock.runTo(shown + 3000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains("lbf.me"));
  EXPECT_TRUE(visible);
  EXPECT_EQ(alpha, 255);
  EXPECT_EQ(restarts(), 0);
  EXPECT_FALSE(boardClosed());
}

INSTANTIATE_TEST_SUITE_P(Links, UnwritableFlag, ::testing::Values(4, 5),
                         [](const auto& p) { return "Label" + std::to_string(p.param); });

}  // namespace
