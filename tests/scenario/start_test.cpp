// The board's life from start to end on the virtual clock: the start
// sequence and its timing, the checks of the outside files, Esc, the about
// box, and how errors stop the sequence where they arise.
#include <QFile>
#include <QGuiApplication>
#include <unistd.h>

#include "board/clock.h"
#include "board/game.h"
#include "board/turning.h"
#include "media/pack.h"
#include "support/game.h"

using testing_support::GameTest;
using testing_support::rewritePack;

namespace {

using testing_support::kPlay;

class Start : public GameTest {};

// Everything to be watched is scheduled before startAndPlay() runs the clock, since the callbacks
// fire inside that call. They write to locals by reference, so those locals have to live until it
// returns.
TEST_F(Start, SequenceRunsItsStepsInOrderAndLastsExactlyItsWaits) {
  std::vector<int> alphas;
  // Samples fall at 5, 15, 25 and so on, midway between the fade's 10 ms steps, so none depends on
  // which of two events at the same moment runs first. The last, at 515, lies just past the 510 ms
  // fade.
  for (std::uint32_t t = 5; t < 520; t += 10) clock.at(t, [&] { alphas.push_back(boardWin->alpha); });
  int backsAtSweep = -1;
  clock.at(testing_support::kOpeningStart - 1, [&] {  // the last moment before the opening sweep
    backsAtSweep = 0;
    for (int n = 1; n <= rules::kTiles; ++n)
      backsAtSweep += boardWin->tiles[n].picture.id() != nullptr && boardWin->tiles[n].width == 73;
  });
  bool enabledDuringPreview = false;
  clock.at(testing_support::kHoldStart + 1000, [&] { enabledDuringPreview = boardWin->tiles[1].enabled || boardWin->clockTimer.enabled(); });
  startAndPlay();

  // Fade 510 + 100 + backs 360 + 1000 + opening 36 × 190 + hold 3000 + closing 36 × 90:
  // written out here, the one place that holds the figures themselves.
  EXPECT_EQ(clock.now(), 15050u);
  // The count is asserted first because the lines below index up to 51. Sample 0 reads 5, sample
  // 50 reads 255, and sample 51 shows that the alpha stays at 255 once the fade is over.
  ASSERT_EQ(alphas.size(), 52u);
  for (std::size_t i = 0; i < 51; ++i) EXPECT_EQ(alphas[i], 5 * (i + 1)) << "step " << i;
  EXPECT_EQ(alphas[51], 255);
  EXPECT_EQ(backsAtSweep, rules::kTiles);
  EXPECT_FALSE(enabledDuringPreview);
  EXPECT_TRUE(boardWin->clockTimer.enabled());
  for (int n = 1; n <= rules::kTiles; ++n) EXPECT_TRUE(boardWin->tiles[n].enabled) << n;
  EXPECT_TRUE(boxes.empty());
}

// Each of the 72 turns of the preview starts its sound: the moments between
// them are the waits, each figure written out.
TEST_F(Start, PreviewSoundsComeAtTheFiguresOfItsWaits) {
  // Sounds are logged with their virtual time, so the gaps between entries give the waits without
  // looking at any tile. Entries 0 to 35 are the opening turns, 36 to 71 the closing ones.
  startAndPlay();
  ASSERT_EQ(audio.started.size(), 72u);
  const auto at = [&](std::size_t i) { return audio.started[i].second; };
  EXPECT_EQ(at(0), 1970u) << "fade 510, a pause of 100, 36 backs of 10, a still second";
  for (std::size_t i = 1; i < 36; ++i) EXPECT_EQ(at(i) - at(i - 1), 190u) << "a turn of 9 × 10 and a pause of 100";
  // A sound comes at the beginning of its turn, so this gap takes in the whole last opening turn:
  // 90 for the turn, 100 for its pause, 3000 for the hold.
  EXPECT_EQ(at(36) - at(35), 190u + 3000u) << "the last opening turn and its pause, then the hold";
  for (std::size_t i = 37; i < 72; ++i) EXPECT_EQ(at(i) - at(i - 1), 90u) << "closing turns back to back";
  // Play begins as the last closing turn ends, with no further pause.
  EXPECT_EQ(clock.now() - at(71), 90u);
}

// Every caption of both windows as they are made: where it stands, its
// type and colour, and its first text.
TEST_F(Start, LabelsStandWhereTheyBelongInTheirOwnType) {
  // The table below reads the label pointers at once, not in a later callback, so the windows have
  // to be there first.
  start();
  // The version label's colour is taken from the running palette, not written as a figure, so the
  // check holds under any desktop theme.
  const QColor teal(0, 128, 128), cream(255, 251, 240), white(255, 255, 255), navy(0, 0, 128),
      yellow(255, 255, 0), light = QGuiApplication::palette().color(QPalette::Light);
  const struct {
    const char* name;
    const ui::Label* label;
    QPoint at;
    int pixels;
    bool bold, italic;
    QColor colour;
    const char* caption;
  } labels[] = {
      {"board instruction", boardWin->instructionLabel, {128, 560}, 16, true, false, cream, ""},
      {"board clock", boardWin->clockLabel, {8, 560}, 16, false, true, teal, "Время:"},
      {"board version", boardWin->versionLabel, {721, 573}, 11, true, false, light, "Тимпа 1.1"},
      {"result time", resultWin->timeLabel, {24, 80}, 13, true, false, white, "Label1"},
      {"result turns", resultWin->turnsLabel, {24, 56}, 13, true, false, white, "Label2"},
      {"result verdict", resultWin->verdictLabel, {24, 104}, 13, true, false, teal, "Label2"},
      {"result quit", resultWin->quitLink, {112, 181}, 13, true, true, yellow, "Выход"},
      {"result again", resultWin->againLink, {195, 181}, 13, true, true, yellow, "Сыграть еще"},
      {"result title", resultWin->titleLabel, {144, 16}, 19, true, true, navy, "Результат"},
  };
  for (const auto& l : labels) {
    // Names the row in each failure message; without it every label would fail at the same source
    // line.
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.label->pos(), l.at);
    EXPECT_EQ(l.label->font().pixelSize(), l.pixels);
    EXPECT_EQ(l.label->font().bold(), l.bold);
    EXPECT_EQ(l.label->font().italic(), l.italic);
    EXPECT_EQ(l.label->palette().color(QPalette::WindowText), l.colour);
    EXPECT_EQ(l.label->text(), QString::fromUtf8(l.caption));
  }
}

// The press at 5000 falls in the opening sweep and must leave the flag file as it was; the one at
// kPlay + 100 writes "false" and begins the fade. The one at kPlay + 150 lands inside that fade
// and must neither restart nor double it, which would change the end time of kPlay + 100 + 510.
TEST_F(Start, EscIsIgnoredBeforeReadyAndClosesOnceAfter) {
  writeFile("lbf.me", "true");
  keyAt(5000, Qt::Key_Escape);
  std::string flagDuringPreview;
  clock.at(6000, [&] { flagDuringPreview = readFile("lbf.me").toStdString(); });
  keyAt(kPlay + 100, Qt::Key_Escape);
  keyAt(kPlay + 150, Qt::Key_Escape);
  startAndPlay();
  clock.runUntil([&] { return boardClosed(); });

  EXPECT_EQ(flagDuringPreview, "true");
  EXPECT_EQ(readFile("lbf.me"), "false");
  EXPECT_EQ(boardWin->alpha, 0) << "one closing fade from 255";
  EXPECT_EQ(clock.now(), kPlay + 100 + 510);
}

// The window system's close request while a sequence runs below it: the
// board fades out, and what is left of the sequence goes through at once and
// unheard, so the process ends instead of clicking on unseen for seconds.
struct CloseMoment {
  const char* label;
  std::uint32_t at;
  int pressFirst;  // a tile pressed 300 ms before, or 0
};

class CloseRequest : public GameTest, public ::testing::WithParamInterface<CloseMoment> {};

// The locals compare the sounds at the close with those at the end, so a turn still left in the
// sequence would show up as an extra one. The flag file stays "true" because only Esc writes it,
// not a close request.
TEST_P(CloseRequest, EndsTheRunAtOnceAndSilently) {
  const CloseMoment& m = GetParam();
  writeFile("lbf.me", "true");
  if (m.pressFirst) pressTile(m.at - 300, m.pressFirst);
  std::size_t effectsAtClose = 0;
  clock.at(m.at, [&] {
    boardWin->close();
    effectsAtClose = audio.effects.size();
  });
  startAndPlay();
  clock.runUntil([&] { return boardClosed(); });

  EXPECT_EQ(clock.now(), m.at + 510) << "the closing fade, then no wait at all";
  EXPECT_EQ(audio.effects.size(), effectsAtClose);
  EXPECT_EQ(audio.musicStarts, 0);
  EXPECT_EQ(boardWin->alpha, 0);
  EXPECT_EQ(readFile("lbf.me"), "true");
}

// The offsets choose different points within a step: 3030 is 15 × 190 + 180, in the pause after
// the sixteenth opening turn, while 2190 is 24 × 90 + 30, in the middle of a closing turn. In the
// last row tile 1 is pressed at kPlay + 700, so at the close it has turned and its one-second wait
// is running.
INSTANTIATE_TEST_SUITE_P(Board, CloseRequest,
                         ::testing::Values(CloseMoment{"in_the_opening_sweep", testing_support::kOpeningStart + 3030, 0},
                                           CloseMoment{"in_the_hold", testing_support::kHoldStart + 1190, 0},
                                           CloseMoment{"in_the_closing_sweep", testing_support::kClosingStart + 2190, 0},
                                           CloseMoment{"while_a_tile_waits_for_its_pair",
                                                       kPlay + 1000, 1}),
                         [](const ::testing::TestParamInfo<CloseMoment>& p) { return std::string(p.param.label); });

// `remove` must not be empty, as PrintTo reads its first entry, which is also the file the message
// should name.
struct MissingFile {
  std::vector<const char*> remove;
  const char* message;
};

void PrintTo(const MissingFile& m, std::ostream* os) { *os << "without " << m.remove.front(); }

class MissingFiles : public GameTest, public ::testing::WithParamInterface<MissingFile> {};

// Each row also removes the files checked later, so a single box naming the first proves both the
// order and that the checks stop there. The final alpha of 1 comes from 51 steps of 5 down from 0
// in a byte: 251 after the first, 1 after the last.
TEST_P(MissingFiles, GiveOneMessageInCheckOrderAndEndTheRun) {
  for (const char* name : GetParam().remove) QFile::remove(path(name));
  start();
  clock.runUntil([&] { return boardClosed(); });

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8(GetParam().message));
  EXPECT_FALSE(boxes[0].error);
  EXPECT_LE(testing_support::offCentre(boxes[0].geometry), 1) << "centred as it shows";
  // The closing fade starts from 0, so its first step wraps.
  EXPECT_EQ(boardWin->alpha, 1);
  EXPECT_TRUE(boardWin->background.isNull());
}

INSTANTIATE_TEST_SUITE_P(Board, MissingFiles,
                         ::testing::Values(MissingFile{{"blq.dll", "blx.dll", "lbf.me"}, "Библиотека blq.dll не найдена"},
                                           MissingFile{{"blx.dll", "lbf.me"}, "Библиотека blx.dll не найдена"},
                                           MissingFile{{"lbf.me"}, "Файл lbf.me не найден"}));

// The file exists, so the check for missing files passes and the failure comes from reading it.
// The flag is "true" because that makes the board take its pictures from blx.dll.
TEST_F(Start, BrokenPackIsNamedAndEndsTheRun) {
  writeFile("blx.dll", QByteArray(4096, 'x'));
  writeFile("lbf.me", "true");
  start();
  clock.runUntil([&] { return boardClosed(); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Библиотека blx.dll повреждена"));
  EXPECT_EQ(readFile("lbf.me"), "true");
}

TEST_F(Start, TrueSelectsTheSecondLevelPack) {
  writeFile("lbf.me", "true");
  start();
  const auto blx = media::openPackFile(path("blx.dll").toStdString());
  const auto blq = media::openPackFile(path("blq.dll").toStdString());
  ASSERT_TRUE(blx && blq);
  EXPECT_EQ(boardWin->background, media::loadBitmap(*blx, "backfon1"));
  // Shows that the two packs hold different pictures under this name; otherwise the comparison
  // above would pass with either pack.
  EXPECT_NE(boardWin->background, media::loadBitmap(*blq, "backfon1"));
  clock.runUntil([&] { return ready(); });
}

// Uses start() and a fixed run, not startAndPlay(), because play never begins. Esc at 30000 comes
// long after the normal end of the sequence at 15050, so its being ignored is due to the error and
// not to an early press.
TEST_F(Start, MissingBackStopsTheSequenceAndLeavesEscOff) {
  writeFile("lbf.me", "true");
  rewritePack(path("blx.dll"), path("blx.dll.new"), {"RCDATA/rub"});
  // QFile::rename does not overwrite an existing file, so the old pack has to go first.
  QFile::remove(path("blx.dll"));
  QFile::rename(path("blx.dll.new"), path("blx.dll"));
  keyAt(30000, Qt::Key_Escape);
  start();
  clock.runTo(40000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains("rub")) << boxes[0].text.toStdString();
  EXPECT_FALSE(ready());
  EXPECT_FALSE(boardWin->clockTimer.enabled());
  EXPECT_FALSE(boardWin->tiles[1].enabled);
  EXPECT_FALSE(boardClosed());
  EXPECT_EQ(readFile("lbf.me"), "true");
  boardWin->close();  // the window system's close request still ends the run
  EXPECT_TRUE(boardClosed());
}

// On Linux /dev/full can be opened and read, but every write fails for lack of space. The link
// therefore passes the checks at the start, and only the write on Esc goes wrong. The second Esc
// must not try again: that would bring a second box.
TEST_F(Start, FailedFlagWriteOnEscShowsTheErrorAndLeavesEscDone) {
  // symlink() fails if the name is already taken.
  QFile::remove(path("lbf.me"));
  ASSERT_EQ(symlink("/dev/full", path("lbf.me").toLocal8Bit().constData()), 0);
  keyAt(kPlay + 100, Qt::Key_Escape);
  keyAt(kPlay + 2000, Qt::Key_Escape);
  startAndPlay();
  clock.runTo(kPlay + 5000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains("lbf.me")) << boxes[0].text.toStdString();
  EXPECT_FALSE(boardClosed());
  EXPECT_EQ(board::state.escHandled, 1);
}

// The box is open from t + 200 to t + 3200, while the tile's wait would have run out at about t +
// 1090. The check at t + 4000 leaves 800 ms after the box closes, too little for a wait begun anew
// or one paused at 110 ms, so the wait has to run out under the box and the tile turn back as soon
// as it closes.
TEST_F(Start, AboutBoxHoldsAWaitWhileTheClockGoesOn) {
  answerAfterMs = 3000;
  const std::uint32_t t = kPlay + 1000;
  start();
  pressTile(t, 5);
  clickLink(t + 200, boardWin->versionLabel);
  int widthWhileBoxOpen = 0, elapsedAtOpen = -1, elapsedAtClose = -1;
  clock.at(t + 300, [&] { elapsedAtOpen = board::played.elapsed; });
  clock.at(t + 3100, [&] {
    widthWhileBoxOpen = boardWin->tiles[5].width;
    elapsedAtClose = board::played.elapsed;
  });
  clock.runTo(t + 4000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.startsWith("Игра для тренировки зрительной памяти\nВерсия 1.1\n"));
  EXPECT_EQ(boxes[0].text.count('\n'), 6);
  EXPECT_LE(testing_support::offCentre(boxes[0].geometry), 1) << "centred as it shows";
  EXPECT_EQ(widthWhileBoxOpen, -71) << "the one-second wait is held by the box";
  EXPECT_EQ(elapsedAtClose - elapsedAtOpen, 3);
  EXPECT_EQ(boardWin->tiles[5].width, 73) << "and resumes once it closes";
}

// Each input has its own trace: a second box for the link, a move for the tile, a closed board or
// a changed flag for Esc. The run goes on to t + 4000, well past the box's closing at t + 2000, so
// an input merely put off until then would be noticed too.
TEST_F(Start, WhileABoxIsOpenTheBoardTakesNoInput) {
  answerAfterMs = 2000;
  writeFile("lbf.me", "true");
  const std::uint32_t t = kPlay + 1000;
  start();
  clickLink(t, boardWin->versionLabel);
  pressTile(t + 300, 7);
  keyAt(t + 400, Qt::Key_Escape);
  clickLink(t + 500, boardWin->versionLabel);
  clock.runTo(t + 4000);

  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(board::turn.moves, 0);
  EXPECT_FALSE(boardClosed());
  EXPECT_EQ(readFile("lbf.me"), "true");
  pressTile(t + 4100, 7);  // and takes it again once the box is closed
  clock.runTo(t + 4200);
  EXPECT_EQ(board::turn.moves, 1);
}

}  // namespace
