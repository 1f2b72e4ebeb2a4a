#include "ui/box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "ui/window.h"

namespace ui {
namespace {

// Wider than this a line is hard to read along, and breaking it is kinder.
constexpr int kWidest = 800;

}  // namespace

Box::Box() {
  setWindowTitle(appTitle());
  setStandardButtons(QMessageBox::Ok);
  setDefaultButton(QMessageBox::Ok);
  setEscapeButton(QMessageBox::Ok);
}

void Box::fill(QMessageBox::Icon icon, const QString& text) {
  setIcon(icon);
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  setText(lines);
}

// The message box breaks any line wider than half the screen, though it has
// a line of its own. A line that fits a sensible width is kept whole: the
// text is given that width at the least.
void Box::showEvent(QShowEvent* event) {
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = std::min(kWidest, screen ? screen->availableGeometry().width() * 9 / 10 : kWidest);
    int widest = 0;
    for (const QString& line : text().split(QChar('\n')))
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(line) + 2);
    label->setMinimumWidth(widest <= room ? widest : 0);
  }
  QMessageBox::showEvent(event);
}

void Box::drawOwnCaption() {
  ownCaption_ = true;
  captionFont_ = font();
  captionFont_.setBold(true);
  setContentsMargins(0, captionHeight(), 0, 0);
}

int Box::captionHeight() const { return QFontMetrics(captionFont_).height() + 10; }

void Box::paintEvent(QPaintEvent* event) {
  if (ownCaption_) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect caption(0, 0, width(), captionHeight());
    painter.fillRect(caption, palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(caption.bottomLeft(), caption.bottomRight());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(captionFont_);
    painter.drawText(caption.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  QMessageBox::paintEvent(event);
}

}  // namespace ui
