#include "result/Unit2.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "board/Unit1.h"
#include "board/clock.h"
#include "board/game.h"
#include "board/sounds.h"
#include "board/turning.h"
#include "format/density.h"
#include "media/density.h"
#include "media/level.h"
#include "media/shape.h"
#include "progress/store.h"
#include "result/evaluation.h"
#include "ui/guard.h"
#include "ui/window.h"

namespace result {
namespace {

constexpr int kWidth = 396, kHeight = 216;
const QColor kLink(255, 255, 0), kHover(255, 0, 0);

}  // namespace

TForm2::TForm2(QWidget& board) : board_(board) {
  Form2 = this;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  ui::belongTo(*this, board);
  setWindowTitle(QStringLiteral("Результат"));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  ui::setAlpha(*this, alpha);

  const QColor white(255, 255, 255), teal(0, 128, 128), navy(0, 0, 128);
  Label6 = new ui::Label(this, {144, 16}, {"Tahoma", 19, true, true}, navy,
                         QStringLiteral("Результат"));
  Label6->fixSize({105, 23});
  Label2 = new ui::Label(this, {24, 56}, {"Tahoma", 13, true}, white, QStringLiteral("Label2"));
  Label1 = new ui::Label(this, {24, 80}, {"Tahoma", 13, true}, white, QStringLiteral("Label1"));
  Label3 = new ui::Label(this, {24, 104}, {"Tahoma", 13, true}, teal);
  Label3->fixSize({353, 49}, true);
  Label3->setCaption(QStringLiteral("Label2"));
  Label4 = new ui::Label(this, {112, 181}, {"MS Sans Serif", 13, true, true}, kLink,
                         QStringLiteral("Выход"));
  Label5 = new ui::Label(this, {195, 181}, {"MS Sans Serif", 13, true, true}, kLink,
                         QStringLiteral("Сыграть еще"));
  for (ui::Label* link : {Label4, Label5}) {
    link->setCursor(Qt::PointingHandCursor);
    link->onMouseEnter = [this, link] {
      hovered_ = link;
      paintLinks();
    };
    link->onMouseLeave = [this, link] {
      if (hovered_ == link) hovered_ = nullptr;
      paintLinks();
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
  const media::Background background =
      media::loadBackground(*board::state.pack, format::Window::Result, format::densityFor(devicePixelRatioF()));
  Image1 = background.drawn;
  const QImage& logical = background.window;
  QPalette p = palette();
  p.setColor(QPalette::Window, logical.pixelColor(2, logical.height() - 2));
  setPalette(p);
  // Pure black is the window's colour key: it is see-through like the outline.
  ui::applyShape(*this, media::shaperegion(logical) & media::regionWithout(logical, qRgb(0, 0, 0)));
}

void TForm2::FormActivate() {
  verdict = {};
  result(board::turn.moves, board::played.elapsed, verdict);
  progress::recordFinishedGame(*this, {{}, board::state.level == "false" ? 1 : 2, board::played.elapsed,
                                       board::turn.moves, board::turn.pairs, verdict.points,
                                       verdict.rating + verdict.joiner + verdict.speednote});
  Label1->setCaption(QStringLiteral("Затрачено времени: %1 : %2")
                         .arg(board::played.minutes)
                         .arg(board::played.secs));
  Label2->setCaption(QStringLiteral("Сделано ходов : %1").arg(board::turn.moves));
  Label3->setCaption(QStringLiteral("Результат: ") + verdict.rating + verdict.joiner +
                     verdict.speednote + QChar('\r') +
                     QStringLiteral("Начислено очков: %1").arg(verdict.points));
  board::zvukkare();
  ui::fade(*this, alpha, +5);
  if (board::state.level == "false" && verdict.points > 60)
    Label5->setCaption(QStringLiteral("Продолжить"));
}

// The flag is written before the fade: when the write fails, the error box
// shows over a window the player can still see and use.
void TForm2::Label4Click() {
  media::writeLevel("false");
  ui::fade(*this, alpha, -5);
  close();
  board_.close();
}

// Each game is one process: playing again starts a fresh copy and ends this one.
void TForm2::Label5Click() {
  media::writeLevel(board::state.level != "true" && verdict.points >= 60 ? "true" : "false");
  ui::restartSelf();
  ui::terminate();
  board::state.linked = true;
  hide();
}

// Left and Right choose a link, Tab the other one, Enter follows the chosen one.
void TForm2::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_Left: selected_ = Label4; break;
    case Qt::Key_Right: selected_ = Label5; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: selected_ = selected_ == Label4 ? Label5 : Label4; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (selected_ == Label4) Label4Click();
      if (selected_ == Label5) Label5Click();
      return;
    default: return;
  }
  paintLinks();
}

void TForm2::paintLinks() {
  for (ui::Label* link : {Label4, Label5})
    link->setColour(link == hovered_ || link == selected_ ? kHover : kLink);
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
