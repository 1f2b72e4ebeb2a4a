// The paths a player waits for, each run once in this process between the
// marks of a counted section (sections.h), for tests/cost/check.py to count
// natively and under callgrind. The game paths run in the working folder,
// which holds the packs and lbf.me.
// Usage: timpa_cost_driver startup|start_sequence|turn|result|pack|outline
//        timpa_cost_driver progress <scratch folder>
//        timpa_cost_driver photos <folder>      (writes the photos, counts nothing)
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/deck.h"
#include "cost/first_paint.h"
#include "cost/fixtures.h"
#include "cost/game_paths.h"
#include "cost/sections.h"
#include "format/entries.h"
#include "media/density.h"
#include "media/pack.h"
#include "progress/store.h"
#include "progress/window.h"
#include "rules/figures.h"

namespace {

// The pack opened, its faces and back decoded, both windows' backgrounds
// read and outlined, as a game at the standard density takes them.
int packPath() {
  timpa_cost_begin("pack");
  const media::PackHandle pack = media::openPack("blq.dll");
  if (!pack) return 1;
  board::loadPictures(*pack);
  for (int n = 1; n <= rules::kPairs; ++n) board::deck.faces[n].image();
  board::deck.back.image();
  const media::Dressing boardDressing = media::dressingOf(*pack, format::Window::Board, "backfon1", format::kStandard);
  const media::Dressing resultDressing =
      media::dressingOf(*pack, format::Window::Result, "backfon2", format::kStandard, qRgb(0, 0, 0));
  timpa_cost_end("pack");
  return 0;
}

// Both windows' outlines from their backgrounds, already decoded.
int outlinePath() {
  const media::PackHandle pack = media::openPack("blq.dll");
  if (!pack) return 1;
  const media::Background boardBackground = media::loadBackground(*pack, format::Window::Board, format::kStandard);
  const media::Background resultBackground = media::loadBackground(*pack, format::Window::Result, format::kStandard);
  timpa_cost_begin("outline");
  const media::BackgroundOutline boardOutline = media::outlineOf(boardBackground, "backfon1");
  const media::BackgroundOutline resultOutline = media::outlineOf(resultBackground, "backfon2", qRgb(0, 0, 0));
  timpa_cost_end("outline");
  return boardOutline.window.isEmpty() || resultOutline.window.isEmpty();
}

// The progress window over 100 000 games: read, laid out, shown, its first
// frame painted.
int progressPath(int& argc, char** argv, const QString& scratch) {
  QApplication app(argc, argv);
  const QString path = cost::writeRecord(scratch, 100000);
  if (path.isEmpty()) return 1;
  timpa_cost_begin("progress");
  progress::ProgressWindow window(progress::readRecords(path));
  cost::FirstPaint painted(window);
  window.show();
  while (!painted.seen) QCoreApplication::processEvents();
  timpa_cost_end("progress");
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "";
  if (!std::strcmp(path, "startup")) return cost::startUp(argc, argv);
  if (!std::strcmp(path, "start_sequence")) return cost::startSequence(argc, argv);
  if (!std::strcmp(path, "turn")) return cost::oneTurn(argc, argv);
  if (!std::strcmp(path, "result")) return cost::resultWindow(argc, argv);
  if (!std::strcmp(path, "pack")) return packPath();
  if (!std::strcmp(path, "outline")) return outlinePath();
  if (!std::strcmp(path, "progress") && argc > 2) return progressPath(argc, argv, QString::fromLocal8Bit(argv[2]));
  if (!std::strcmp(path, "photos") && argc > 2) {
    QCoreApplication app(argc, argv);
    cost::writePhotos(QString::fromLocal8Bit(argv[2]));
    return 0;
  }
  std::fprintf(stderr, "usage: timpa_cost_driver startup|start_sequence|turn|result|pack|outline|progress DIR|photos DIR\n");
  return 2;
}
