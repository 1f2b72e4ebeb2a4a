// The game's sounds as the recording audio hears them, and the music: it
// starts last in the start sequence, and a file that will not open stops
// the sequence before Esc is armed.
#include "board/game.h"
#include "support/game.h"

using testing_support::GameTest;

namespace {

using testing_support::kPlay;

class Music : public GameTest {};

TEST_F(Music, StartsAtTheEndOfTheStartSequenceWhenTheFileIsThere) {
  writeFile("FON.wav", "RIFF");
  startAndPlay();
  EXPECT_TRUE(ready());
  EXPECT_EQ(audio.musicStarts, 1);
  EXPECT_TRUE(QString::fromStdString(audio.openedMusic).endsWith("FON.wav"));
  EXPECT_TRUE(audio.emptyEffects.empty()) << "every effect had its sound";
}

TEST_F(Music, StaysSilentWithoutTheFile) {
  startAndPlay();
  EXPECT_TRUE(ready());
  EXPECT_EQ(audio.musicStarts, 0);
}

TEST_F(Music, AFileThatWillNotOpenShowsTheErrorAndLeavesEscOff) {
  writeFile("fon.wav", "not audio");
  writeFile("lbf.me", "true");
  audio.musicFails = true;
  keyAt(kPlay + 2000, Qt::Key_Escape);
  start();
  clock.runTo(kPlay + 4000);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].error);
  EXPECT_TRUE(boxes[0].text.contains("fon.wav"));
  EXPECT_FALSE(ready());
  EXPECT_TRUE(boardWin->clockTimer.enabled()) << "play goes on without music";
  EXPECT_FALSE(boardClosed());
  EXPECT_EQ(readFile("lbf.me"), "true");
}

}  // namespace
