/*
 * Runs the real board and result windows on a virtual clock, inside a directory of the test's own.
 * The constructor fills that directory and resets the global state, start() builds and shows the
 * windows, and the destructor takes down windows and hooks again. Input helpers only put events on
 * the clock, so nothing reaches a window until the test runs it. The last two functions damage
 * resource packs, for tests that need an altered or corrupt one.
 */
#include "support/game.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <zip.h>

#include "board/deck.h"
#include "board/game.h"
#include "board/testing_seams.h"
#include "rules/evaluation.h"
#include "ui/window.h"

namespace testing_support {
namespace {

// Shared by the whole process; the GameTest constructor zeroes it, so restarts() counts for the
// current game alone.
int restartCount = 0;
QString countRestart() {
  ++restartCount;
  return {};
}

QString gameDir() { return QString::fromLocal8Bit(qgetenv("TIMPA_GAME_DIR")); }

// Qt drops a pointer move to where it saw the pointer last, and the offscreen
// platform tells no window that the pointer came in: a test whose first move
// went where the test before it left the pointer would never see a link lit.
// Each game starts with the pointer off every screen, as if it had moved
// there over no window of the game's, where no test moves it.
void parkPointer() {
  const QPoint away = QGuiApplication::primaryScreen()->virtualGeometry().bottomRight() + QPoint(100, 100);
  qt_handleMouseEvent(nullptr, away, away, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, {},
                      QTest::lastMouseTimestamp);
}

}  // namespace

GameTest::GameTest() : oldCwd_(QDir::currentPath()) {
  restartCount = 0;
  parkPointer();
  ui::setRestartHook(countRestart);
  // As the program's entry does once the application was asked to end.
  clock.whenMainLoopEnds(ui::terminating, ui::finishRun);
  // Copies, so that a test can spoil a pack without touching the game's own.
  for (const char* pack : {"blq.dll", "blx.dll"})
    QFile::copy(gameDir() + "/" + pack, path(QString::fromLatin1(pack)));
  writeFile("lbf.me", "false");
  QDir::setCurrent(dir_.path());
  board::resetState();
  result::verdict = {};
  // A fixed seed makes the deal repeatable; a test wanting another seeds again before start().
  board::seedShuffle(20261216);
}

GameTest::~GameTest() {
  // The result window was built with a reference to the board window, so it goes first.
  resultWin.reset();
  boardWin.reset();
  // A test's callback may capture the test object, so it must not outlive it.
  board::showResult = [] {};
  ui::setRestartHook(nullptr);
  // Leaves dir_ while it still exists, as members are destroyed after this body.
  QDir::setCurrent(oldCwd_);
}

void GameTest::writeFile(const QString& name, const QByteArray& bytes) const {
  QFile f(path(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray GameTest::readFile(const QString& name) const {
  QFile f(path(name));
  // The marker tells a file that cannot be opened from an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void GameTest::start() {
  // Comes first, so that a box opened while the windows are being built is noticed as well.
  watchBoxes();
  boardWin = std::make_unique<board::BoardWindow>();
  resultWin = std::make_unique<result::ResultWindow>(*boardWin);
  board::showResult = [] { result::showModally(); };
  boardWin->show();
  shown_ = true;
}

void GameTest::startAndPlay() {
  start();
  // A board that closes early also ends the run, so callers check ready() afterwards.
  clock.runUntil([this] { return ready() || boardClosed(); });
}

// Every wait looks for a box that has just opened and answers it later.
void GameTest::watchBoxes() {
  clock.everyWait([this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The same box is seen again on later waits until it is answered; answering_ keeps it from
    // being recorded twice.
    if (!box || box == answering_) return;
    answering_ = box;
    boxes.push_back({box->text(), box->icon() == QMessageBox::Critical, clock.now(), box->frameGeometry()});
    // Turns null if the box is destroyed before its answer is due.
    QPointer<QMessageBox> target(box);
    clock.after(answerAfterMs, [this, target] {
      if (target) target->button(QMessageBox::Ok)->click();
      answering_ = nullptr;
    });
  });
}

int GameTest::restarts() const { return restartCount; }

bool GameTest::faceUp(int n) const {
  const board::Tile& t = boardWin->tiles[n];
  const QRect laid = board::layoutRect(n);
  // A full turn takes the width from 73 to -71 in nine steps of 16, the negative width being the
  // mirrored tile, and leaves the left edge 72 further right.
  return t.width == -71 && t.left == laid.left() + 72 && t.top == laid.top() && t.height == 121 &&
         t.picture.id() == board::face(board::deck.cards[n]).id();
}

bool GameTest::faceDown(int n) const {
  const board::Tile& t = boardWin->tiles[n];
  return QRect(t.left, t.top, t.width, t.height) == board::layoutRect(n) &&
         t.picture.id() == board::deck.back.id();
}

// The larger of the two distances from the screen's centre: 3 across and 5 up gives 5.
int offCentre(const QRect& r) {
  const QPoint d = r.center() - QGuiApplication::primaryScreen()->geometry().center();
  return std::max(std::abs(d.x()), std::abs(d.y()));
}

void GameTest::pressTile(std::uint32_t t, int n, Qt::MouseButton button) {
  // Aims at the laid-out place, not the tile's current rectangle, which changes during a turn.
  pressAt(t, board::layoutRect(n).center(), button);
}

void GameTest::playAllPairs(std::uint32_t dealtAt, std::uint32_t from, std::uint32_t lastFirst,
                            std::uint32_t lastSecond) {
  // The pairs are known only once the cards are dealt, so the presses are scheduled from inside
  // this event and must lie after dealtAt.
  clock.at(dealtAt, [=, this] {
    const auto pairs = pairsOnBoard();
    for (int k = 1; k < 18; ++k) {
      // 1300 ms outlasts the first tile's turn and wait, 90 + 1000, so each pair starts on a quiet
      // board. Pair 2 is pressed at from + 1300 and from + 1500.
      pressTile(from + 1300 * static_cast<std::uint32_t>(k - 1), pairs[k].first);
      pressTile(from + 1300 * static_cast<std::uint32_t>(k - 1) + 200, pairs[k].second);
    }
    pressTile(lastFirst, pairs[18].first);
    pressTile(lastSecond, pairs[18].second);
  });
}

void GameTest::pressAt(std::uint32_t t, QPoint p, Qt::MouseButton button) {
  clock.at(t, [this, p, button] { QTest::mousePress(boardWin->windowHandle(), button, {}, p); });
  clock.at(t + 30, [this, p, button] { QTest::mouseRelease(boardWin->windowHandle(), button, {}, p); });
}

// The test library spaces its events' timestamps so that no two presses make
// a double click; here the second press is stamped as many milliseconds
// after the first as the game clock says.
void GameTest::doubleClickTile(std::uint32_t first, std::uint32_t second, int n) {
  // At or beyond the interval Qt would see two single presses. A second before first wraps to a
  // huge unsigned gap and fails here too.
  ASSERT_LT(second - first, static_cast<std::uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
  const QPoint p = board::layoutRect(n).center();
  // The stamp exists only when the first press fires, after this function has returned, so both
  // events share it on the heap.
  auto firstStamp = std::make_shared<int>(0);
  clock.at(first, [this, p, firstStamp] {
    QTest::mousePress(boardWin->windowHandle(), Qt::LeftButton, {}, p);
    *firstStamp = QTest::lastMouseTimestamp;
  });
  clock.at(first + 15, [this, p] { QTest::mouseRelease(boardWin->windowHandle(), Qt::LeftButton, {}, p); });
  clock.at(second, [this, p, firstStamp, gap = static_cast<int>(second - first)] {
    // mousePress() adds one before it stamps the event: for a gap of 160 this sets 159 past the
    // first, and the press gets 160.
    QTest::lastMouseTimestamp = *firstStamp + gap - 1;
    QTest::mousePress(boardWin->windowHandle(), Qt::LeftButton, {}, p);
  });
  clock.at(second + 15, [this, p] { QTest::mouseRelease(boardWin->windowHandle(), Qt::LeftButton, {}, p); });
}

void GameTest::keyAt(std::uint32_t t, Qt::Key key) {
  clock.at(t, [this, key] { QTest::keyClick(boardWin->windowHandle(), key); });
}

void GameTest::clickLink(std::uint32_t t, ui::Label* link) {
  clock.at(t, [link] {
    QWindow* w = link->window()->windowHandle();
    const QPoint p = link->mapTo(link->window(), link->rect().center());
    // The move comes first so that the link sees the pointer arrive before the click.
    QTest::mouseMove(w, p);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
  });
}

std::vector<std::pair<int, int>> pairsOnBoard() {
  // One entry more than there are pairs, so that the pair number is the index; entry 0 stays {0,
  // 0}.
  std::vector<std::pair<int, int>> pairs(rules::kPairs + 1, {0, 0});
  for (int n = 1; n <= rules::kTiles; ++n) {
    // Tiles count from 1, so 0 means not yet filled. Pair 5 on tiles 20 and 3 gives {3, 20}, the
    // lower tile first.
    auto& p = pairs[static_cast<std::size_t>(std::stoi(board::deck.cards[n]))];
    (p.first ? p.second : p.first) = n;
  }
  return pairs;
}

void rewritePack(const QString& pack, const QString& out, const std::vector<std::string>& drop,
                 const std::vector<std::pair<std::string, QByteArray>>& replace) {
  // QFile::copy() refuses to overwrite an existing file.
  QFile::remove(out);
  ASSERT_TRUE(QFile::copy(pack, out));
  int err = 0;
  zip_t* z = zip_open(out.toLocal8Bit().constData(), 0, &err);
  ASSERT_NE(z, nullptr);
  for (const std::string& name : drop) {
    const zip_int64_t i = zip_name_locate(z, name.c_str(), ZIP_FL_NOCASE);
    ASSERT_GE(i, 0) << name;
    zip_delete(z, static_cast<zip_uint64_t>(i));
  }
  // libzip reads these buffers only in zip_close(), and the final 0 to zip_source_buffer() leaves
  // them ours, so they must live until then.
  std::vector<QByteArray> keep;
  keep.reserve(replace.size());
  for (const auto& [name, bytes] : replace) {
    keep.push_back(bytes);
    zip_source_t* src = zip_source_buffer(z, keep.back().constData(),
                                          static_cast<zip_uint64_t>(keep.back().size()), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0) << name;
  }
  ASSERT_EQ(zip_close(z), 0);
}

// Works in two passes: first the entry is rewritten uncompressed, then one byte of its data is
// changed in the raw file, leaving the recorded checksum stale.
void spoilChecksum(const QString& pack, const std::string& name) {
  int err = 0;
  zip_t* z = zip_open(pack.toLocal8Bit().constData(), 0, &err);
  ASSERT_NE(z, nullptr);
  const zip_int64_t i = zip_name_locate(z, name.c_str(), ZIP_FL_NOCASE);
  ASSERT_GE(i, 0) << name;
  zip_stat_t st;
  ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
  QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
  zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(zip_fread(f, bytes.data(), st.size), static_cast<zip_int64_t>(st.size));
  zip_fclose(f);
  zip_source_t* src = zip_source_buffer(z, bytes.constData(), st.size, 0);
  ASSERT_GE(zip_file_add(z, st.name, src, ZIP_FL_OVERWRITE), 0);
  // Overwriting kept the entry's index, so i still holds. Stored data appears byte for byte in the
  // file, which the search below relies on.
  ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0), 0);
  ASSERT_EQ(zip_close(z), 0);

  QFile file(pack);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray all = file.readAll();
  const qsizetype at = all.indexOf(bytes);
  ASSERT_GE(at, 0) << name << " is not stored as it is";
  // XOR with a nonzero value always changes the byte, 0x41 to 0x14 for example, and the length
  // stays the same, so the archive's offsets still fit.
  all[at + bytes.size() / 2] = static_cast<char>(all[at + bytes.size() / 2] ^ 0x55);
  // readAll() left the position at the end.
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(all), all.size());
}

}  // namespace testing_support
