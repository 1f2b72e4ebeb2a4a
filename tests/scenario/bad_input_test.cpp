// Hostile and broken outside files, each through a whole start: what the
// player is told, where the game goes on, and that the flag file keeps
// nothing but a level.
#include <QDir>
#include <QFile>
#include <functional>
#include <unistd.h>

#include "board/game.h"
#include "media/audio.h"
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
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreToldClearlyAndTheGameGoesOnWhereItShould) {
  Spoiled game;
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
  const std::string kind = GetParam();
  writeFile("fon.wav", kind == "empty"       ? QByteArray()
                       : kind == "truncated" ? cut
                       : kind == "1_hz"      ? slow
                                             : QByteArray(3000, 'q'));
  keyAt(kPlay + 1000, Qt::Key_Escape);
  start();
  clock.runTo(kPlay + 4000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains("fon.wav")) << boxes[0].text.toStdString();
  EXPECT_FALSE(ready());
  EXPECT_TRUE(form1->Timer1.enabled());
  EXPECT_FALSE(boardClosed());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenMusic, ::testing::Values("empty", "truncated", "not_audio", "1_hz"));

// An unwritable flag file at each way out of the result window: the error
// box shows, the window stays usable, nothing else is written.
class UnwritableFlag : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnwritableFlag, AtTheResultLinksShowsTheErrorAndKeepsTheWindow) {
  start();
  board::showResult = [] { result::ShowModal(); };
  clock.at(kPlay, [this] {
    link(*this, "lbf.me", "/dev/full");
    const auto pairs = testing_support::pairsOnBoard();
    for (int k = 1; k <= 18; ++k) {
      pressTile(kPlay + 500 + 1300 * (k - 1), pairs[k].first);
      pressTile(kPlay + 700 + 1300 * (k - 1), pairs[k].second);
    }
  });
  const std::uint32_t shown = kPlay + 700 + 1300 * 17 + 270 + 510;
  clickLink(shown + 500, GetParam() == 4 ? form2->Label4 : form2->Label5);
  bool visible = false;
  int alpha = -1;
  clock.at(shown + 2500, [&] {
    visible = form2->isVisible();
    alpha = form2->alpha;
    form2->close();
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
