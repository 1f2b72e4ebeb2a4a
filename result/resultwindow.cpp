#include "result/resultwindow.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "board/boardwindow.h"
#include "board/clock.h"
#include "board/game.h"
#include "board/layout.h"
#include "board/sounds.h"
#include "board/turning.h"
#include "format/density.h"
#include "media/dressing.h"
#include "media/level.h"
#include "media/shape.h"
#include "progress/store.h"
#include "rules/evaluation.h"
#include "rules/levelrule.h"
#include "ui/guard.h"
#include "ui/pixels.h"
#include "ui/window.h"

namespace result {
namespace {

const QColor kLink(255, 255, 0), kHover(255, 0, 0);

}  // namespace

ResultWindow::ResultWindow(QWidget& board) : board_(board) {
  resultWindow = this;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  ui::belongTo(*this, board);
  setWindowTitle(QStringLiteral("Результат"));
  setFixedSize(layout::kResultSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  ui::setAlpha(*this, alpha);

  // The background is read and cut on a thread of its own while the labels
  // load their fonts; the board is dressed already, so nothing else reads
  // the pack meanwhile. Pure black is the window's colour key: it is
  // see-through like the outline.
  std::future<media::DressingAttempt> dressing;
  if (board::state.pack)
    dressing = std::async(std::launch::async, [pack = board::state.pack, set = format::densityFor(devicePixelRatioF())] {
      return media::tryDressing(*pack, format::Window::Result, "backfon2", set, qRgb(0, 0, 0));
    });

  const QColor white(255, 255, 255), teal(0, 128, 128), navy(0, 0, 128);
  titleLabel = new ui::Label(this, layout::kResultTitle.topLeft(), {"Tahoma", 19, true, true}, navy,
                         QStringLiteral("Результат"));
  titleLabel->fixSize(layout::kResultTitle.size());
  turnsLabel = new ui::Label(this, layout::kTurnsLabel, {"Tahoma", 13, true}, white, QStringLiteral("Label2"));
  timeLabel = new ui::Label(this, layout::kTimeLabel, {"Tahoma", 13, true}, white, QStringLiteral("Label1"));
  verdictLabel = new ui::Label(this, layout::kVerdictBox.topLeft(), {"Tahoma", 13, true}, teal);
  verdictLabel->fixSize(layout::kVerdictBox.size(), true);
  verdictLabel->setCaption(QStringLiteral("Label2"));
  quitLink = new ui::Label(this, layout::kQuitLink, {"MS Sans Serif", 13, true, true}, kLink,
                         QStringLiteral("Выход"));
  againLink = new ui::Label(this, layout::kPlayAgainLink, {"MS Sans Serif", 13, true, true}, kLink,
                         rules::playAgainStartCaption());
  for (ui::Label* link : {quitLink, againLink}) {
    link->setCursor(Qt::PointingHandCursor);
    link->onMouseEnter = [this, link] {
      hovered_ = link;
      light(link);
    };
    // The pointer passing over a link leaves what the keys chose.
    link->onMouseLeave = [this, link] {
      if (hovered_ != link) return;
      hovered_ = nullptr;
      if (lit_ == link) light(chosen_);
    };
  }
  quitLink->onClick = [this] { quit(); };
  againLink->onClick = [this] { playAgain(); };

  ui::guard([this, &dressing] { dressAndShape(dressing); });
}

ResultWindow::~ResultWindow() {
  if (resultWindow == this) resultWindow = nullptr;
}

void ResultWindow::dressAndShape(std::future<media::DressingAttempt>& reading) {
  if (!reading.valid()) return;
  const media::DressingAttempt attempt = reading.get();
  const media::Dressing& dressing = attempt.dressing;
  background = dressing.background.drawn;
  QPalette p = palette();
  p.setColor(QPalette::Window, media::backdropColour(dressing.background.window));
  setPalette(p);
  // A picture no outline fits is still the window's, on a plain rectangle.
  if (attempt.outlineFailure) std::rethrow_exception(attempt.outlineFailure);
  const media::BackgroundOutline& outline = dressing.outline;
  ui::applyShape(*this, outline.window, outline.fine, outline.ratio);
}

void ResultWindow::fillInAndFadeIn() {
  verdict = {};
  rules::evaluate(board::turn.moves, board::played.elapsed, verdict);
  progress::recordFinishedGame(*this, {{}, rules::levelNumber(board::state.level), board::played.elapsed,
                                       board::turn.moves, board::turn.pairs, verdict.points,
                                       rules::verdictLine(verdict)});
  timeLabel->setCaption(QStringLiteral("Затрачено времени: %1 : %2")
                         .arg(board::played.minutes)
                         .arg(board::played.secs));
  turnsLabel->setCaption(QStringLiteral("Сделано ходов : %1").arg(board::turn.moves));
  verdictLabel->setCaption(rules::verdictText(verdict));
  board::playResultSound();
  ui::fade(*this, alpha, +5);
  againLink->setCaption(rules::playAgainCaption(board::state.level, verdict.points));
}

// The flag is written before the fade: when the write fails, the error box
// shows over a window the player can still see and use.
void ResultWindow::quit() {
  media::writeLevel(rules::levelAfterQuit());
  ui::fade(*this, alpha, -5);
  close();
  board_.close();
}

// Each game is one process: playing again ends this one, and a fresh copy
// starts once this board has left the screen.
void ResultWindow::playAgain() {
  media::writeLevel(rules::levelAfterPlayAgain(board::state.level, verdict.points));
  ui::askRestart();
  ui::terminate();
  hide();
}

// Left and Right choose a link, Tab the other one, Enter follows the lit one.
void ResultWindow::onKeyDown(int key) {
  switch (key) {
    case Qt::Key_Left: chosen_ = quitLink; break;
    case Qt::Key_Right: chosen_ = againLink; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: chosen_ = lit_ == quitLink ? againLink : quitLink; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (lit_ == quitLink) quit();
      if (lit_ == againLink) playAgain();
      return;
    default: return;
  }
  light(chosen_);
}

void ResultWindow::light(ui::Label* link) {
  lit_ = link;
  for (ui::Label* l : {quitLink, againLink}) l->setColour(l == lit_ ? kHover : kLink);
}

void ResultWindow::keyPressEvent(QKeyEvent* event) {
  ui::guard([this, key = event->key()] { onKeyDown(key); });
}

void ResultWindow::showEvent(QShowEvent*) {
  if (!placed_) {
    placed_ = true;
    ui::centreOn(*this, &board_);
  }
  // Filled in and faded in each time it is shown, from inside the modal loop.
  QMetaObject::invokeMethod(
      this, [this] { ui::guard([this] { fillInAndFadeIn(); }); }, Qt::QueuedConnection);
}

void ResultWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  if (format::drawnAtOwnSize(devicePixelRatioF(), {int(background.devicePixelRatio())}))
    return ui::drawPixelForPixel(painter, background, event->rect());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!background.isNull()) painter.drawImage(QPoint(0, 0), background);
}

void showModally() { ui::showModal(*resultWindow); }

}  // namespace result
