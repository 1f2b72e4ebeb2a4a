#include "ui/label.h"

#include <QMouseEvent>

#include "ui/fonts.h"
#include "ui/guard.h"

namespace ui {

Label::Label(QWidget* parent, QPoint pos, const FontSpec& spec, QColor colour,
             const QString& caption)
    : QLabel(parent) {
  setFont(designedFont(spec.family, spec.pixelHeight, spec.bold, spec.italic));
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setColour(colour);
  move(pos);
  setCaption(caption);
}

void Label::fixSize(QSize size, bool wordWrap) {
  autoSize_ = false;
  setWordWrap(wordWrap);
  resize(size);
}

void Label::setCaption(const QString& caption) {
  QString lines = caption;
  lines.replace(QChar('\r'), QChar('\n'));
  setText(lines);
  if (autoSize_) adjustSize();
}

void Label::setColour(QColor colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

// A click is a press and a release on the label, as buttons behave.
void Label::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click && onClick) guard(onClick);
}

// The second press of a double click comes as this, and Qt would take it
// for a press: a link clicked twice would be followed twice.
void Label::mouseDoubleClickEvent(QMouseEvent* event) {
  pressed_ = false;
  event->accept();
}

void Label::enterEvent(QEnterEvent*) {
  if (onMouseEnter) guard(onMouseEnter);
}

void Label::leaveEvent(QEvent*) {
  if (onMouseLeave) guard(onMouseLeave);
}

}  // namespace ui
