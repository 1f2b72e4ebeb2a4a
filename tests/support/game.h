#pragma once
// A whole game in a scratch folder, driven on the virtual clock through the
// real windows: the built packs, a flag file, and input posted as a player
// would give it.
#include <QDir>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/boardwindow.h"
#include "board/game.h"
#include "result/resultwindow.h"
#include "support/recording_audio.h"
#include "support/timeline.h"
#include "support/virtual_clock.h"

namespace testing_support {

struct Box {
  QString text;
  bool error = false;  // the stop icon
  std::uint32_t at = 0;
  QRect geometry;  // where it showed on the screen, its frame and all
};

// How far the centre of `r` lies from the primary screen's, the larger of
// the two distances.
int offCentre(const QRect& r);

class GameTest : public ::testing::Test {
 public:
  GameTest();
  ~GameTest() override;

  // The folder the game runs in, with both packs and lbf.me holding `level`.
  QString path(const QString& name) const { return dir_.filePath(name); }
  void writeFile(const QString& name, const QByteArray& bytes) const;
  QByteArray readFile(const QString& name) const;

  // Makes both windows and shows the board, as the program entry does.
  void start();
  // start(), then runs to the end of the start sequence.
  void startAndPlay();

  // Input at virtual time `t` (absolute), as the window system delivers it.
  void pressTile(std::uint32_t t, int n, Qt::MouseButton button = Qt::LeftButton);
  void pressAt(std::uint32_t t, QPoint p, Qt::MouseButton button = Qt::LeftButton);
  // A double click on tile n whose second press comes at `second`: the
  // window system sends that press as the double click.
  void doubleClickTile(std::uint32_t first, std::uint32_t second, int n);
  void keyAt(std::uint32_t t, Qt::Key key);
  // Once the deal is known (at `dealtAt`, the end of the preview): pairs 1 to
  // 17 found one every 1300 ms from `from` on, each second tile 200 ms after
  // its first, and the last pair's tiles pressed at `lastFirst` and `lastSecond`.
  void playAllPairs(std::uint32_t dealtAt, std::uint32_t from, std::uint32_t lastFirst,
                    std::uint32_t lastSecond);
  void clickLink(std::uint32_t t, ui::Label* link);

  // Boxes are answered with OK `answerAfterMs` after they open and kept here.
  std::vector<Box> boxes;
  std::uint32_t answerAfterMs = 500;

  // The virtual time the start sequence ended (ready), once it has.
  bool ready() const { return board::state.ready; }
  // How often the game started itself again.
  int restarts() const;
  bool boardClosed() const { return boardWin && !boardWin->isVisible() && shown_; }

  // Tile n face up as the board shows it: nine steps into its turn, 72 px
  // right of its place and so drawn mirrored over its cell, its own face on it.
  bool faceUp(int n) const;
  // Tile n face down at its place, the back on it.
  bool faceDown(int n) const;

  VirtualClock clock;
  RecordingAudio audio;
  std::unique_ptr<board::BoardWindow> boardWin;
  std::unique_ptr<result::ResultWindow> resultWin;

 private:
  void watchBoxes();

  QTemporaryDir dir_;
  QString oldCwd_;
  bool shown_ = false;
  const QWidget* answering_ = nullptr;
};

// Copies `pack` to `out` leaving out the entries named in `drop` and
// replacing those in `replace` (entry name → bytes).
void rewritePack(const QString& pack, const QString& out, const std::vector<std::string>& drop,
                 const std::vector<std::pair<std::string, QByteArray>>& replace = {});

// Stores entry `name` of `pack` uncompressed and changes one byte in the
// middle of its data on disk, so that only its checksum tells the damage.
void spoilChecksum(const QString& pack, const std::string& name);

// The identifier positions of the dealt-and-shuffled cards: pairs[k] holds
// the two tiles of pair k.
std::vector<std::pair<int, int>> pairsOnBoard();

}  // namespace testing_support
