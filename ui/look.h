#pragma once
// The game's own look for the progress and rules windows: the felt and gold of the
// board, the result window's white, teal and yellow, and its faces.
#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include "ui/fonts.h"

namespace ui::look {

inline const QColor kFeltTop(22, 82, 72), kFeltBottom(8, 36, 34);
inline const QColor kGold(240, 208, 128), kGoldDark(136, 96, 40);
inline const QColor kPlot(14, 20, 30), kGrid(32, 44, 58);
inline const QColor kText(255, 255, 255), kQuiet(200, 196, 176);
inline const QColor kLevelOne(255, 255, 0), kLevelTwo(255, 150, 120);

inline QColor levelColour(int level) { return level == 1 ? kLevelOne : kLevelTwo; }

// The designed face, or the Cyrillic sans that stands in when it is missing.
inline QFont font(int pixelHeight, bool bold = false, bool italic = false) {
  return designedFont("Tahoma", pixelHeight, bold, italic);
}

// The window's ground: the felt, the gold frame and the title at the top left.
inline void paintGround(QPainter& p, const QRect& all, const QString& title) {
  QLinearGradient felt(all.topLeft(), all.bottomLeft());
  felt.setColorAt(0, kFeltTop);
  felt.setColorAt(1, kFeltBottom);
  p.fillRect(all, felt);
  p.setPen(QPen(kGold, 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(all.adjusted(2, 2, -3, -3));
  p.setFont(font(24, true, true));
  p.setPen(kGold);
  p.drawText(QRect(24, 18, 500, 34), Qt::AlignLeft | Qt::AlignVCenter, title);
}

}  // namespace ui::look
