#pragma once
// The light card every face is drawn on: a rim, a rounded body shaded from
// top to bottom and a fine inner line, like a printed playing card. The
// built-in faces and the pack builder's faces of a player's pictures share it.
#include <QColor>
#include <QRectF>
#include <QSize>

class QPainter;

namespace art {

struct CardColours {
  QColor rim, top, bottom, line;
};

// Level one's cream card.
CardColours creamCard();

// The card over all of `size`, in the painter's units; without its fine
// line when a picture goes in the window first and the line over it.
void paintCard(QPainter& painter, const CardColours& colours, QSize size, bool withLine = true);

// Inside the fine line: where a picture goes on a card of `size`, and the
// radius of its corners.
QRectF cardWindow(QSize size);
inline constexpr double kCardWindowRadius = 5;

// The fine line alone, to lay over a picture drawn in the window.
void paintCardLine(QPainter& painter, const CardColours& colours, QSize size);

}  // namespace art
