/*
 * Composes three pictures per level from art that is already drawn: a sheet of all faces and
 * backs, a board in mid-game and a result window. The two window shots start from a copy of the
 * background in which asDesktop has replaced the key colour, then add tiles or sample labels at
 * the positions from the layout constants. writePreviews saves them in turn, and a failed save
 * throws, leaving the earlier files in place.
 */
#include "tools/art/preview.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <stdexcept>

#include "tools/art/backgrounds.h"
#include "tools/art/theme.h"

namespace art {

namespace {

// The key colour shown as a checked desktop, so the outline can be judged.
QImage asDesktop(const QImage& img) {
  QImage out = img.convertToFormat(QImage::Format_RGB32);
  // The alpha byte is masked off on both sides, so only red, green and blue decide the match.
  const QRgb key = kKey.rgb() & RGB_MASK;
  // The squares are 8 pixels wide: at y 0, x 0 to 7 gives an even sum and the lighter grey, x 8 to
  // 15 the darker.
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & RGB_MASK) == key) line[x] = ((x / 8 + y / 8) % 2) ? qRgb(90, 96, 104) : qRgb(120, 126, 134);
  }
  return out;
}

// Sizes are in pixels, not points, so the text does not change with the screen's resolution
// setting.
QFont sans(int px, bool bold, bool italic) {
  QFont f("DejaVu Sans");
  f.setPixelSize(px);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

void label(QPainter& p, QRect r, const QColor& c, const QFont& f, const QString& text,
           int flags = Qt::AlignLeft | Qt::AlignTop) {
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, flags, text);
}

void save(const QImage& img, const QString& path) {
  if (!img.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}

QImage faceSheet(const LevelArt& art) {
  constexpr int kScale = 2, kGap = 10;
  const int cw = layout::kTileSize.width() * kScale, ch = layout::kTileSize.height() * kScale;
  // Ten columns by two rows: nine columns of faces and a last one for the back, with a gap around
  // each cell.
  QImage sheet(kGap + 10 * (cw + kGap), kGap + 2 * (ch + kGap), QImage::Format_RGB32);
  sheet.fill(QColor(60, 64, 70));
  QPainter p(&sheet);
  for (std::size_t i = 0; i < art.faces.size(); ++i) {
    // Face index 10 lands in column 1 of row 1. More than 18 faces would run off the sheet.
    const int col = int(i % 9), row = int(i / 9);
    p.drawImage(QRect(kGap + col * (cw + kGap), kGap + row * (ch + kGap), 71 * kScale, ch), art.faces[i]);
  }
  p.drawImage(QRect(kGap + 9 * (cw + kGap), kGap, cw, ch), art.back);
  // Below the plain back goes a copy flipped left to right.
  p.drawImage(QRect(kGap + 9 * (cw + kGap), kGap + ch + kGap, cw, ch), art.back.mirrored(true, false));
  return sheet;
}

QImage boardShot(int level, const LevelArt& art) {
  QImage shot = asDesktop(art.board);
  QPainter p(&shot);
  // Tiles count from 1, as tileRect is called here.
  for (int n = 1; n <= layout::kColumns * layout::kRows; ++n) {
    const QRect r = tileRect(n);
    if (n % 7 == 3) continue;  // a pair already taken away
    // Tiles 1, 6, 11 and so on are face up unless skipped above. Tile 6 shows face index 30 % 18 =
    // 12, so at least 18 faces are needed.
    if (n % 5 == 1) {
      // Face up, the way the board shows it: as drawn, one pixel in. The
      // pack stores it mirrored and the board mirrors it back.
      p.drawImage(QPoint(r.left() + 1, r.top()), art.faces[std::size_t((n * 5) % 18)]);
    } else {
      p.drawImage(r.topLeft(), art.back);
    }
  }
  label(p, QRect(layout::kClockLabel, QSize(115, 20)), QColor(0, 128, 128), sans(16, false, true), QString::fromUtf8("Время: 3:27"));
  label(p, QRect(layout::kInstructionLabel, QSize(590, 20)), QColor(255, 251, 240), sans(16, true, false),
        level == 1 ? QString::fromUtf8("Уровень 1. Откройте две плитки — найдите одинаковые!")
                   : QString::fromUtf8("Уровень 2. Смайлики похожи: смотрите внимательно!"));
  label(p, QRect(layout::kVersionLabel, QSize(80, 14)), Qt::white, sans(11, true, false), QString::fromUtf8("Тимпа 1.1"));
  return shot;
}

QImage resultShot(const LevelArt& art) {
  QImage shot = asDesktop(art.result);
  QPainter p(&shot);
  // Our stand-in font is wider than the game's, so the title gets room.
  label(p, layout::kResultTitle.adjusted(-20, 0, 20, 0), QColor(0, 0, 128), sans(19, true, true),
        QString::fromUtf8("Результат"), Qt::AlignCenter);
  const QFont line = sans(13, true, false);
  // Go by the texts here: the playing time stands at kTurnsLabel and the count of opened tiles at
  // kTimeLabel.
  label(p, QRect(layout::kTurnsLabel, QSize(353, 20)), Qt::white, line, QString::fromUtf8("Время игры: 00:03:27"));
  label(p, QRect(layout::kTimeLabel, QSize(353, 20)), Qt::white, line, QString::fromUtf8("Открыто плиток: 58"));
  label(p, layout::kVerdictBox, QColor(0, 128, 128), line,
        QString::fromUtf8("Отлично! Все пары найдены. Теперь вас ждёт второй уровень — он труднее."),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
  // A copy, so the underline stays off the font used for the lines above.
  QFont link = line;
  link.setUnderline(true);
  label(p, QRect(layout::kQuitLink, QSize(80, 20)), QColor(255, 255, 0), link, QString::fromUtf8("Выход"));
  label(p, QRect(layout::kPlayAgainLink, QSize(120, 20)), QColor(255, 0, 0), link, QString::fromUtf8("Сыграть еще"));
  return shot;
}

}  // namespace

void writePreviews(const QString& dir, int level, const LevelArt& art) {
  // mkpath also succeeds when the folder is already there.
  if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
  const QString n = QString::number(level);
  save(faceSheet(art), dir + "/faces-level" + n + ".png");
  save(boardShot(level, art), dir + "/board-level" + n + ".png");
  save(resultShot(art), dir + "/result-level" + n + ".png");
}

}  // namespace art
