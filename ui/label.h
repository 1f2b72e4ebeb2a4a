#pragma once
// A caption on a window: transparent, sized to its text unless fixed, and
// with click and hover handlers that run inside the guard.
#include <QColor>
#include <QLabel>
#include <functional>

namespace ui {

struct FontSpec {
  const char* family;  // the designed face; a Cyrillic sans stands in when it is missing
  int pixelHeight;
  bool bold = false;
  bool italic = false;
};

class Label : public QLabel {
 public:
  Label(QWidget* parent, QPoint pos, const FontSpec& font, QColor colour,
        const QString& caption = {});

  // Keeps the label's box as given instead of sizing it to the text.
  void fixSize(QSize size, bool wordWrap = false);
  void setCaption(const QString& caption);
  void setColour(QColor colour);

  std::function<void()> onClick, onMouseEnter, onMouseLeave;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool autoSize_ = true;
  bool pressed_ = false;
};

}  // namespace ui
