#include "progress/chart.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "progress/stats.h"
#include "ui/look.h"

namespace progress {
namespace {

constexpr int kDotRadius = 3;
// The frame's line is the plot's outermost pixel; every dot stays within it.
constexpr int kInset = kDotRadius + 1;

// One bit per pixel of the plot: whether something of this series is there.
class Taken {
 public:
  explicit Taken(const QRect& plot)
      : plot_(plot), bits_(static_cast<std::size_t>(plot.width() * plot.height())) {}
  bool take(QPoint p) {
    const int x = p.x() - plot_.left(), y = p.y() - plot_.top();
    if (x < 0 || y < 0 || x >= plot_.width() || y >= plot_.height()) return false;
    auto bit = bits_[static_cast<std::size_t>(y * plot_.width() + x)];
    if (bit) return false;
    bit = true;
    return true;
  }

 private:
  QRect plot_;
  std::vector<bool> bits_;
};

// One dot, drawn once and stamped for every game: tens of thousands of
// smoothed ellipses would cost many times more. It is drawn at the screen's
// own pixels (`ratio` to each of the window's), so a dense screen stamps a
// round dot, not a doubled one.
QImage dotSprite(QColor colour, qreal ratio) {
  constexpr int side = 2 * kDotRadius + 1;
  const int pixels = static_cast<int>(std::ceil(side * ratio));
  QImage sprite(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  sprite.setDevicePixelRatio(ratio);
  sprite.fill(Qt::transparent);
  QPainter p(&sprite);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  colour.setAlpha(190);
  p.setBrush(colour);
  p.drawEllipse(QPointF(side / 2.0, side / 2.0), kDotRadius, kDotRadius);
  return sprite;
}

}  // namespace

int xOf(const QRect& plot, int index, int count) {
  if (count <= 1) return plot.center().x();
  const long span = plot.width() - 1 - 2 * kInset;
  return plot.left() + kInset + static_cast<int>(span * index / (count - 1));
}

int yOf(const QRect& plot, double points) {
  const double span = plot.height() - 1 - 2 * kInset;
  return plot.bottom() - kInset - static_cast<int>(span * points / kTopPoints + 0.5);
}

Chart layoutChart(const std::vector<Game>& games, const QRect& plot) {
  Chart chart;
  chart.plot = plot;
  chart.games = static_cast<int>(games.size());
  chart.dates = layoutDates(games, plot);
  for (int level : {1, 2}) {
    const std::vector<double> average = movingAverage(games, level);
    if (average.empty()) continue;
    Series s;
    s.level = level;
    Taken dots(plot);
    std::size_t nth = 0;
    int lastX = -1;
    for (int i = 0; i < chart.games; ++i) {
      const Game& g = games[static_cast<std::size_t>(i)];
      if (g.level != level) continue;
      const int x = xOf(plot, i, chart.games);
      const QPoint dot(x, yOf(plot, g.points));
      if (dots.take(dot)) s.dots.push_back(dot);
      // The line keeps one point per column: the average of the column's last game.
      const QPoint mean(x, yOf(plot, average[nth++]));
      if (x == lastX)
        s.average.back() = mean;
      else
        s.average.append(mean);
      lastX = x;
    }
    chart.series.push_back(std::move(s));
  }
  return chart;
}

void drawChart(QPainter& p, const Chart& chart) {
  const QRect& plot = chart.plot;
  p.save();
  p.fillRect(plot, ui::look::kPlot);
  p.setFont(ui::look::font(11));
  for (int points = 0; points <= kTopPoints; points += 50) {
    const int y = yOf(plot, points);
    p.setPen(QPen(ui::look::kGrid, 1));
    p.drawLine(plot.left(), y, plot.right(), y);
    p.setPen(ui::look::kQuiet);
    p.drawText(QRect(plot.left() - 40, y - 8, 34, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(points));
  }
  p.drawText(QRect(plot.left() - 40, plot.top() - 20, 80, 16), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("очки"));
  for (const DateMark& d : chart.dates) {
    p.setPen(QPen(ui::look::kGoldDark, 1));
    p.drawLine(d.x, plot.bottom() + 1, d.x, plot.bottom() + 3);
    p.setPen(ui::look::kQuiet);
    p.drawText(d.box, Qt::AlignCenter, d.text);
  }
  p.setPen(QPen(ui::look::kGoldDark, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot.adjusted(0, 0, -1, -1));
  p.setClipRect(plot.adjusted(1, 1, -1, -1));
  p.setRenderHint(QPainter::Antialiasing);
  for (const Series& s : chart.series) {
    const QImage sprite = dotSprite(ui::look::levelColour(s.level), p.device()->devicePixelRatioF());
    const QPoint corner(kDotRadius, kDotRadius);
    for (const QPoint& at : s.dots) p.drawImage(at - corner, sprite);
  }
  // The lines go over every dot, so neither level's average hides behind the other's dots.
  for (const Series& s : chart.series) {
    p.setPen(QPen(ui::look::levelColour(s.level).lighter(115), 2.5, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (s.average.size() > 1) p.drawPolyline(s.average);
  }
  p.restore();
}

}  // namespace progress
