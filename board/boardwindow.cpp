#include "board/boardwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "board/clock.h"
#include "board/deck.h"
#include "board/game.h"
#include "board/layout.h"
#include "board/preview.h"
#include "board/sounds.h"
#include "board/startfail.h"
#include "board/turning.h"
#include "format/density.h"
#include "media/audio.h"
#include "media/density.h"
#include "media/files.h"
#include "media/level.h"
#include "media/pack.h"
#include "media/shape.h"
#include "rules/levelrule.h"
#include "rules/timeline.h"
#include "ruleswindow/window.h"
#include "ui/clock.h"
#include "ui/guard.h"
#include "ui/pixels.h"
#include "ui/window.h"

namespace board {
namespace {

const char* const kAbout =
    "Игра для тренировки зрительной памяти\r"
    "Версия 1.1\r"
    "Автор команда разработчиков Тимпа (связь: трекер задач проекта)\r"
    "\r"
    "В разработке использованы графические материалы, опубликованные на сайтах:\r"
    "fonts.google.com/noto\r"
    "github.com/googlefonts/noto-emoji";

// Half the difference between the whole desktop and the window, from the
// primary screen's corner; on one monitor that centres it.
QPoint startPosition() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect desktop = screen->virtualGeometry();
  const QPoint origin = screen->geometry().topLeft();
  return origin + QPoint(std::max(0, (desktop.width() - layout::kBoardSize.width()) / 2),
                         std::max(0, (desktop.height() - layout::kBoardSize.height()) / 2));
}

}  // namespace

bool filesPresent() {
  return media::exists("blq.dll") && media::exists("blx.dll") && media::exists(media::kLevelFile);
}

BoardWindow::BoardWindow() : clockTimer([] { tickClock(); }) {
  boardWindow = this;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(ui::appTitle());
  setFixedSize(layout::kBoardSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  move(startPosition());
  ui::setAlpha(*this, alpha);

  // The checks and the background come first: the background is read and
  // cut, and the window's pixels written, on threads of their own while the
  // labels load their fonts. At twice the density those are the longest
  // steps of a start.
  ui::guard([this] { checkFilesAndDress(); });
  std::future<void> pixels;
  if (dressing_.valid()) pixels = ui::preparePixels(*this);

  const QColor teal(0, 128, 128), cream(255, 251, 240);
  clockLabel = new ui::Label(this, layout::kClockLabel, {"MS Sans Serif", 16, false, true}, teal,
                         QStringLiteral("Время:"));
  versionLabel = new ui::Label(this, layout::kVersionLabel, {"MS Sans Serif", 11, true}, palette().color(QPalette::Light),
                         QStringLiteral("Тимпа 1.1"));
  instructionLabel = new ui::Label(this, layout::kInstructionLabel, {"MS Sans Serif", 16, true}, cream);
  versionLabel->onClick = [this] { showAbout(); };

  if (pixels.valid()) pixels.wait();
  ui::guard([this] { dress(); });
}

BoardWindow::~BoardWindow() {
  if (boardWindow == this) boardWindow = nullptr;
}

void BoardWindow::checkFilesAndDress() {
  if (!media::exists("blq.dll")) return missing(QStringLiteral("Библиотека blq.dll не найдена"));
  if (!media::exists("blx.dll")) return missing(QStringLiteral("Библиотека blx.dll не найдена"));
  if (!media::exists(media::kLevelFile)) return missing(QStringLiteral("Файл lbf.me не найден"));
  state.level = media::readLevel();
  const char* name = rules::isFirstLevel(state.level) ? "blq.dll" : "blx.dll";
  state.pack = media::openPack(name);
  if (!state.pack) {
    // A damaged pack ends the run like a missing one, with its own message.
    state.packBroken = true;
    return damaged(QStringLiteral("Библиотека %1 повреждена").arg(QLatin1String(name)));
  }
  // Only the set this screen shows is read: a 1x screen never pays for the
  // pictures at twice the size.
  state.pictureSet = format::densityFor(devicePixelRatioF());
  // Nothing else reads the pack until dress() has waited for this.
  dressing_ = std::async(std::launch::async, [pack = state.pack, set = state.pictureSet] {
    return media::tryDressing(*pack, format::Window::Board, "backfon1", set);
  });
}

// Without its background the board stays a plain, unshaped window; with a
// background whose outline failed, it shows the picture on one.
void BoardWindow::dress() {
  if (!dressing_.valid()) return;
  const media::DressingAttempt attempt = dressing_.get();
  background = attempt.dressing.background.drawn;
  if (attempt.outlineFailure) {
    update();
    std::rethrow_exception(attempt.outlineFailure);
  }
  const media::BackgroundOutline& outline = attempt.dressing.outline;
  ui::applyShape(*this, outline.window, outline.fine, outline.ratio);
  update();
}

void BoardWindow::runStartSequence() {
  state.escHandled = 0;
  if (!filesPresent() || state.packBroken) {
    close();
    return;
  }
  // Qt widgets are always double-buffered, so the turns never flicker.
  ui::fade(*this, alpha, +5);
  turn.firstId = "1";
  turn.secondId = "0";
  turn.openTurns = 0;
  turn.moves = 0;
  ui::Delay(rules::kBeforeBacksMs);
  loadPictures(pack(), state.pictureSet);
  state.turnSound = media::readEffect(pack(), "rotate");
  layBacks(tiles, pack(), state.pictureSet);
  turn.firstTile = 1;
  turn.secondTile = 36;
  deal();
  shuffle();
  // The first sound comes with the opening sweep: the device opens in the
  // still second before it, off the thread that draws.
  media::prepareAudio();
  ui::Delay(rules::kBeforeSweepMs);
  openingSweep();
  ui::Delay(rules::kHoldMs);
  closingSweep();
  enableTiles(tiles);
  state.previewOver = true;
  clockTimer.setEnabled(true);
  if (media::exists("fon.wav")) startMusic();
  state.ready = true;
}

// The ring moves as clicks are taken: only once the preview is over. The
// first arrow only shows it, where it last was; then it stops at the edges.
void BoardWindow::onKeyDown(int key) {
  if (!state.ready) return;
  const int column = (highlighted_ - 1) % 9, rowStart = highlighted_ - column;
  int to = highlighted_;
  switch (key) {
    case Qt::Key_Left: to -= column > 0 ? 1 : 0; break;
    case Qt::Key_Right: to += column < 8 ? 1 : 0; break;
    case Qt::Key_Up: to -= highlighted_ > 9 ? 9 : 0; break;
    case Qt::Key_Down: to += highlighted_ <= rules::kTiles - 9 ? 9 : 0; break;
    case Qt::Key_Home: showRing(rowStart); return;
    case Qt::Key_End: showRing(rowStart + 8); return;
    default: return;
  }
  showRing(ringShown_ ? to : highlighted_);
}

void BoardWindow::onKeyPress(int key) {
  // Space and Enter press the ringed tile where a click would: at its centre.
  if (key == 13 || key == 32) {
    const int n = tiles.tileAt(layoutRect(highlighted_).center());
    if (ringShown_ && n == highlighted_) onTilePressed(n);
    return;
  }
  if (key != 27 || !state.ready || state.escHandled != 0) return;
  state.escHandled = 1;
  media::writeLevel(rules::levelAfterQuit());
  close();
}

void BoardWindow::showRing(int n) {
  update(ringRect(highlighted_));
  highlighted_ = n;
  ringShown_ = true;
  update(ringRect(n));
}

void BoardWindow::hideRing() {
  if (ringShown_) update(ringRect(highlighted_));
  ringShown_ = false;
}

void BoardWindow::fadeOutAndClose() { ui::fade(*this, alpha, -5); }

void BoardWindow::showAbout() { ui::message(QString::fromUtf8(kAbout)); }

// The start sequence begins once, as soon as the board is first shown:
// some window systems never activate a new window.
void BoardWindow::showEvent(QShowEvent*) {
  if (started_) return;
  started_ = true;
  QMetaObject::invokeMethod(
      this, [this] { ui::guard([this] { runStartSequence(); }); }, Qt::QueuedConnection);
}

void BoardWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect exposed = event->rect();
  const QColor under = palette().color(QPalette::Button);
  const qreal ratio = background.isNull() ? 1 : background.devicePixelRatio();
  // Through a clip of several rectangles Qt draws span by span, split over
  // its worker threads, and two tiles turning at once make such a clip at
  // every step: then each rectangle is drawn within itself.
  const bool severalParts = event->region().rectCount() > 1;
  if (!background.isNull() && format::drawnAtOwnSize(devicePixelRatioF(), {int(ratio)})) {
    for (const QRect& part : event->region()) {
      if (severalParts) painter.setClipRect(part);
      painter.fillRect(part, under);
      ui::drawPixelForPixel(painter, background, part);
    }
    if (severalParts) painter.setClipping(false);
  } else {
    // Scaled, the whole picture: a part's edges would be filtered against
    // themselves, not against their neighbours.
    painter.fillRect(exposed, under);
    if (!background.isNull()) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QPoint(0, 0), background);
    }
  }
  if (ringShown_ && ringRect(highlighted_).intersects(exposed)) drawRing(painter, highlighted_);
  for (int n = 1; n <= rules::kTiles; ++n) {
    if (!tiles.shows(n, exposed) || brokenPictures_.count(tiles[n].picture.id())) continue;
    try {
      if (severalParts) painter.setClipRect(tiles[n].drawnRect());
      tiles.draw(painter, n);
    } catch (const std::exception& e) {
      // Reported once, after the paint: a box inside a paint would paint again.
      brokenPictures_.insert(tiles[n].picture.id());
      const QString text = QString::fromUtf8(e.what());
      QMetaObject::invokeMethod(this, [text] { ui::errorBox(text); }, Qt::QueuedConnection);
    }
  }
}

// Every press counts: any button, both presses of a double click.
void BoardWindow::mousePressEvent(QMouseEvent* event) {
  hideRing();
  const int n = tiles.tileAt(event->position().toPoint());
  event->accept();
  if (n) ui::guard([n] { onTilePressed(n); });
}

void BoardWindow::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BoardWindow::keyPressEvent(QKeyEvent* event) {
  // The rules once the preview is over, whenever the board takes keys, but
  // not on its way out: during the preview no key does anything.
  if (event->key() == Qt::Key_F1) {
    if (state.previewOver && !closing_ && !ui::terminating())
      ui::guard([this] { ruleswindow::showRulesOver(*this); });
    return;
  }
  const int key = event->key() == Qt::Key_Escape ? 27
                  : event->text().isEmpty()      ? 0
                                                 : event->text().at(0).unicode();
  // A held Space or Enter is one press: its repeats turn nothing.
  if (event->isAutoRepeat() && (key == 13 || key == 32)) return;
  ui::guard([this, key, code = event->key()] {
    onKeyDown(code);
    if (key) onKeyPress(key);
  });
}

void BoardWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->ignore();  // a second request while the closing fade runs
    return;
  }
  closing_ = true;
  ui::guard([this] { fadeOutAndClose(); });
  event->accept();
  // A sequence still running below this (the preview, a turn) would
  // otherwise go on unseen but heard, its clicks and the music included.
  ui::endRun();
}

}  // namespace board
