#pragma once
// One finished game as kept in results.csv, one line each:
//   stamp,level,seconds,turns,pairs,points,verdict
// The stamp is the local date and time with its offset; the verdict is
// quoted, since it holds commas of its own. Reading skips every line that
// is not exactly such a record (the header, a line torn by a crash, a
// line edited by hand) and keeps the rest in file order. Lines may end in
// LF, CR LF or CR alone, as a spreadsheet may save them back.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace progress {

struct Game {
  QString stamp;  // "2026-12-16T18:05:00+03:00"
  int level = 1;  // 1 or 2
  int seconds = 0;
  int turns = 0;
  int pairs = 0;
  int points = 0;
  QString verdict;
};

QByteArray header();
// The record as one line, newline included.
QByteArray csvLine(const Game& game);
// The records found in `data`, in order; everything else is left out.
std::vector<Game> parse(QByteArrayView data);

}  // namespace progress
