// The progress window for a player who trained daily for years: 100 000
// records in results.csv, read, laid out and painted as the window opens.
// The figure to watch is BM_ProgressOpen, all the work before the first
// frame reaches the window system.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

#include "bench/years_of_games.h"
#include "progress/store.h"
#include "progress/view.h"
#include "progress/window.h"

namespace {

constexpr int kGames = 100000;

// A record that gets better over the years, with the scatter of real days.
QString writeRecord(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("results.csv"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  const QByteArray all = bench::yearsOfGames(kGames);
  file.write(all);
  return path;
}

const QString& recordPath() {
  static QTemporaryDir dir;
  static const QString path = writeRecord(dir);
  return path;
}

void BM_ProgressRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(progress::readRecords(recordPath()));
  state.counters["games"] = static_cast<double>(progress::readRecords(recordPath()).size());
}
BENCHMARK(BM_ProgressRead)->Unit(benchmark::kMillisecond);

void BM_ProgressLayout(benchmark::State& state) {
  const auto games = progress::readRecords(recordPath());
  for (auto _ : state) benchmark::DoNotOptimize(progress::makeView(games));
  const auto view = progress::makeView(games);
  std::size_t dots = 0;
  for (const auto& s : view.chart.series) dots += s.dots.size();
  state.counters["dots_drawn"] = static_cast<double>(dots);
}
BENCHMARK(BM_ProgressLayout)->Unit(benchmark::kMillisecond);

void BM_ProgressPaint(benchmark::State& state) {
  const auto view = progress::makeView(progress::readRecords(recordPath()));
  QImage frame(progress::kViewSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&frame);
    progress::paintView(p, view);
  }
}
BENCHMARK(BM_ProgressPaint)->Unit(benchmark::kMillisecond);

// Reading, the window made, and its first frame painted.
void BM_ProgressOpen(benchmark::State& state) {
  QImage frame(progress::kViewSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    progress::ProgressWindow window(progress::readRecords(recordPath()));
    window.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
  }
}
BENCHMARK(BM_ProgressOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (recordPath().isEmpty()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
