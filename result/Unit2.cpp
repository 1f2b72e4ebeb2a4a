#include "result/Unit2.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "board/Unit1.h"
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
#include "result/evaluation.h"
#include "result/levelrule.h"
#include "ui/guard.h"
#include "ui/window.h"

namespace result {
namespace {

const QColor kLink(255, 255, 0), kHover(255, 0, 0);

}  // namespace

TForm2::TForm2(QWidget& board) : board_(board) {
  Form2 = this;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  ui::belongTo(*this, board);
  setWindowTitle(QStringLiteral("Результат"));
  setFixedSize(layout::kResultSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  ui::setAlpha(*this, alpha);

  const QColor white(255, 255, 255), teal(0, 128, 128), navy(0, 0, 128);
  Label6 = new ui::Label(this, layout::kResultTitle.topLeft(), {"Tahoma", 19, true, true}, navy,
                         QStringLiteral("Результат"));
  Label6->fixSize(layout::kResultTitle.size());
  Label2 = new ui::Label(this, layout::kTurnsLabel, {"Tahoma", 13, true}, white, QStringLiteral("Label2"));
  Label1 = new ui::Label(this, layout::kTimeLabel, {"Tahoma", 13, true}, white, QStringLiteral("Label1"));
  Label3 = new ui::Label(this, layout::kVerdictBox.topLeft(), {"Tahoma", 13, true}, teal);
  Label3->fixSize(layout::kVerdictBox.size(), true);
  Label3->setCaption(QStringLiteral("Label2"));
  Label4 = new ui::Label(this, layout::kQuitLink, {"MS Sans Serif", 13, true, true}, kLink,
                         QStringLiteral("Выход"));
  Label5 = new ui::Label(this, layout::kPlayAgainLink, {"MS Sans Serif", 13, true, true}, kLink,
                         playAgainStartCaption());
  for (ui::Label* link : {Label4, Label5}) {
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
  Label4->onClick = [this] { Label4Click(); };
  Label5->onClick = [this] { Label5Click(); };

  ui::guard([this] { FormCreate(); });
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::FormCreate() {
  if (!board::state.pack) return;
  // Pure black is the window's colour key: it is see-through like the outline.
  const media::DressingAttempt attempt = media::tryDressing(
      *board::state.pack, format::Window::Result, "backfon2", format::densityFor(devicePixelRatioF()), qRgb(0, 0, 0));
  const media::Dressing& dressing = attempt.dressing;
  Image1 = dressing.background.drawn;
  QPalette p = palette();
  p.setColor(QPalette::Window, media::backdropColour(dressing.background.window));
  setPalette(p);
  // A picture no outline fits is still the window's, on a plain rectangle.
  if (attempt.outlineFailure) std::rethrow_exception(attempt.outlineFailure);
  const media::BackgroundOutline& outline = dressing.outline;
  ui::applyShape(*this, outline.window, outline.fine, outline.ratio);
}

void TForm2::FormActivate() {
  verdict = {};
  result(board::turn.moves, board::played.elapsed, verdict);
  progress::recordFinishedGame(*this, {{}, levelNumber(board::state.level), board::played.elapsed,
                                       board::turn.moves, board::turn.pairs, verdict.points,
                                       verdictLine(verdict)});
  Label1->setCaption(QStringLiteral("Затрачено времени: %1 : %2")
                         .arg(board::played.minutes)
                         .arg(board::played.secs));
  Label2->setCaption(QStringLiteral("Сделано ходов : %1").arg(board::turn.moves));
  Label3->setCaption(verdictText(verdict));
  board::zvukkare();
  ui::fade(*this, alpha, +5);
  Label5->setCaption(playAgainCaption(board::state.level, verdict.points));
}

// The flag is written before the fade: when the write fails, the error box
// shows over a window the player can still see and use.
void TForm2::Label4Click() {
  media::writeLevel(levelAfterQuit());
  ui::fade(*this, alpha, -5);
  close();
  board_.close();
}

// Each game is one process: playing again ends this one, and a fresh copy
// starts once this board has left the screen.
void TForm2::Label5Click() {
  media::writeLevel(levelAfterPlayAgain(board::state.level, verdict.points));
  ui::askRestart();
  ui::terminate();
  hide();
}

// Left and Right choose a link, Tab the other one, Enter follows the lit one.
void TForm2::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_Left: chosen_ = Label4; break;
    case Qt::Key_Right: chosen_ = Label5; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: chosen_ = lit_ == Label4 ? Label5 : Label4; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (lit_ == Label4) Label4Click();
      if (lit_ == Label5) Label5Click();
      return;
    default: return;
  }
  light(chosen_);
}

void TForm2::light(ui::Label* link) {
  lit_ = link;
  for (ui::Label* l : {Label4, Label5}) l->setColour(l == lit_ ? kHover : kLink);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  ui::guard([this, key = event->key()] { FormKeyDown(key); });
}

void TForm2::showEvent(QShowEvent*) {
  if (!placed_) {
    placed_ = true;
    ui::centreOn(*this, &board_);
  }
  // Filled in and faded in each time it is shown, from inside the modal loop.
  QMetaObject::invokeMethod(
      this, [this] { ui::guard([this] { FormActivate(); }); }, Qt::QueuedConnection);
}

void TForm2::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        !format::drawnAtOwnSize(devicePixelRatioF(), {int(Image1.devicePixelRatio())}));
  if (!Image1.isNull()) painter.drawImage(QPoint(0, 0), Image1);
}

void ShowModal() { ui::showModal(*Form2); }

}  // namespace result
