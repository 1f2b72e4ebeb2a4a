/*
 * Turns the games into a View once, then paints from that alone, so a repaint needs no records.
 * makeView lays out the chart and sums up both levels. paintView puts the ground down first, then
 * the chart, then the legend or the text for an empty chart, and the side column last. Pen and
 * font stay set on the shared painter, so each text helper sets its own before drawing.
 */
#include "progress/view.h"

#include <QPainter>
#include <cmath>

#include "ui/look.h"

namespace progress {
namespace {

// Both boxes must fit kViewSize: the plot leaves 24 pixels before the side column and 56 below it,
// where the legend goes.
const QRect kPlot(64, 74, 460, 330);
const QRect kSide(548, 74, 256, 360);

// Seconds are not padded: 65 gives "1 : 5".
QString time(int seconds) {
  // As the result window writes it: minutes, " : ", seconds of the minute.
  return QStringLiteral("%1 : %2").arg(seconds / 60).arg(seconds % 60);
}

QString mean(double points) { return QString::number(std::lround(points)); }

void background(QPainter& p) {
  ui::look::paintGround(p, QRect(QPoint(0, 0), kViewSize), QStringLiteral("Мой прогресс"));
}

void legend(QPainter& p, const View& v) {
  int x = kPlot.left();
  const int y = kPlot.bottom() + 22;
  p.setFont(ui::look::font(13, true));
  for (const Series& s : v.chart.series) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::look::levelColour(s.level));
    p.drawEllipse(QPoint(x + 4, y), 4, 4);
    p.setPen(QPen(ui::look::levelColour(s.level).lighter(115), 2.5));
    p.drawLine(x + 14, y, x + 34, y);
    p.setPen(ui::look::kText);
    const QString text = QStringLiteral("уровень %1").arg(s.level);
    p.drawText(QPoint(x + 42, y + 5), text);
    // Moves past this caption and a gap of 28; after the last series x is where the explanation
    // starts.
    x += 42 + p.fontMetrics().horizontalAdvance(text) + 28;
  }
  p.setPen(ui::look::kQuiet);
  p.setFont(ui::look::font(12));
  p.drawText(QPoint(x, y + 5), QStringLiteral("точка — игра, линия — среднее за 10 игр"));
}

void side(QPainter& p, const View& v) {
  int y = kSide.top();
  p.setPen(ui::look::kText);
  p.setFont(ui::look::font(13, true));
  p.drawText(QRect(kSide.left(), y, kSide.width(), 20), Qt::AlignLeft,
             QStringLiteral("Всего игр: %1").arg(v.games));
  y += 34;
  for (int level : {1, 2}) {
    const LevelSummary& s = v.levels[level - 1];
    // A level without games leaves y alone, so the other level takes its place.
    if (s.games == 0) continue;
    p.setPen(ui::look::levelColour(level));
    p.setFont(ui::look::font(15, true, true));
    p.drawText(QRect(kSide.left(), y, kSide.width(), 22), Qt::AlignLeft,
               QStringLiteral("Уровень %1").arg(level));
    y += 24;
    p.setFont(ui::look::font(13, true));
    const QStringList lines = levelLines(s);
    for (const QString& line : lines) {
      // Measures the wrapped line first, the 200 being only room to measure in, so y moves on by
      // the height the text really takes.
      const QRect box = p.boundingRect(QRect(kSide.left() + 8, y, kSide.width() - 8, 200),
                                       Qt::AlignLeft | Qt::TextWordWrap, line);
      // The comparison, last, in the result window's teal made bright enough for the felt.
      p.setPen(&line == &lines.back() ? QColor(0, 200, 200) : ui::look::kText);
      p.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, line);
      y = box.bottom() + 4;
    }
    y += 14;
  }
}

void empty(QPainter& p) {
  p.setPen(ui::look::kText);
  p.setFont(ui::look::font(17, true, true));
  // This box is centred 15 pixels above the plot's middle and the next one 30 below it, which
  // keeps the two texts apart.
  p.drawText(kPlot.adjusted(20, 0, -20, -30), Qt::AlignCenter | Qt::TextWordWrap,
             QStringLiteral("Здесь появится ваша первая игра."));
  p.setPen(ui::look::kQuiet);
  p.setFont(ui::look::font(13, true));
  p.drawText(kPlot.adjusted(20, 60, -20, 0), Qt::AlignCenter | Qt::TextWordWrap,
             QStringLiteral("Закончите игру — и её результат сохранится сам."));
}

}  // namespace

View makeView(const std::vector<Game>& games) {
  View v;
  v.games = static_cast<int>(games.size());
  v.chart = layoutChart(games, kPlot);
  for (int level : {1, 2}) v.levels[level - 1] = summarise(games, level);
  return v;
}

QStringList levelLines(const LevelSummary& s) {
  QStringList lines{QStringLiteral("Игр: %1").arg(s.games),
                    QStringLiteral("Лучший результат: %1").arg(s.bestPoints),
                    s.bestSeconds < 0
                        ? QStringLiteral("Лучшее время: —")
                        : QStringLiteral("Лучшее время: %1").arg(time(s.bestSeconds))};
  // With ten games or fewer the two ends are the same games.
  if (s.games > kWindow) {
    // Taken from the rounded means, so it agrees with the figures shown: 100.4 and 110.6 read 100
    // and 111, and the change is 11, not 10.
    const long change = std::lround(s.lastTen) - std::lround(s.firstTen);
    lines << QStringLiteral("Первые 10 игр: в среднем %1").arg(mean(s.firstTen))
          << QStringLiteral("Последние 10: в среднем %1 (%2%3)")
                 .arg(mean(s.lastTen), change > 0 ? QStringLiteral("+") : QString())
                 .arg(change);
  } else {
    lines << QStringLiteral("Сравнение с первыми 10 играми — после 11-й игры");
  }
  return lines;
}

void paintView(QPainter& p, const View& v) {
  background(p);
  drawChart(p, v.chart);
  if (v.games == 0)
    empty(p);
  else
    legend(p, v);
  // With no games this still draws the total, 0, and skips both levels.
  side(p, v);
}

}  // namespace progress
