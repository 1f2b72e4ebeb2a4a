// Micro-benchmarks on the real game data: the window outline from its
// background (runs against one subtraction per key pixel), and opening the
// pack with its 19 pictures decoded (against libjpeg alone on the same bytes,
// already in memory). The game folder is TIMPA_GAME_DIR (env) or the build's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <QRegion>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/deck.h"
#include "format/entries.h"
#include "format/jpeg.h"
#include "media/density.h"
#include "media/pack.h"
#include "media/pack_archive.h"
#include "media/picture.h"
#include "media/shape.h"
#include "rules/figures.h"

// clang-format off: jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
// clang-format on

namespace {

long minorFaults() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_minflt;
}

// Pages first written in the timed loop, a run's average: on a virtual
// machine each costs some microseconds, and they do not show in the parts
// each timed alone, which reuse their memory.
class FaultCounter {
 public:
  explicit FaultCounter(benchmark::State& state) : state_(state), start_(minorFaults()) {}
  ~FaultCounter() {
    state_.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - start_),
                                                   benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  long start_;
};

std::string gameDir() {
  const char* env = std::getenv("TIMPA_GAME_DIR");
  return env && *env ? env : TIMPA_BENCH_GAME_DIR;
}

media::PackHandle levelOnePack() {
  static const media::PackHandle pack = media::openPackFile(gameDir() + "/blq.dll");
  return pack;
}

const QImage& background() {
  static const QImage image = levelOnePack() ? media::loadBitmap(*levelOnePack(), format::backgroundEntry(format::Window::Board, format::kStandard).name) : QImage();
  return image;
}

// The outline as first written down: the whole rectangle, less one pixel
// at a time, column by column.
QRegion literalShape(const QImage& picture) {
  const int w = picture.width(), h = picture.height();
  const QRgb key = picture.pixel(5, h - 5) & 0xffffff;
  QRegion r(0, 0, w, h);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      if ((picture.pixel(x, y) & 0xffffff) == key) r -= QRegion(x, y, 1, 1);
  return r;
}

void BM_ShapeRuns(benchmark::State& state) {
  const QImage& image = background();
  if (image.isNull()) return state.SkipWithError("no blq.dll with BITMAP/backfon1");
  for (auto _ : state) benchmark::DoNotOptimize(media::keyColourOutline(image));
  state.counters["rects"] = static_cast<double>(media::keyColourOutline(image).rectCount());
  long keyed = 0;
  const QRgb key = image.pixel(5, image.height() - 5) & 0xffffff;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) keyed += (image.pixel(x, y) & 0xffffff) == key;
  state.counters["key_pixels"] = static_cast<double>(keyed);
}

// The least any exact outline costs: every pixel compared with the key.
void BM_ShapeKeyScan(benchmark::State& state) {
  const QImage& image = background();
  if (image.isNull()) return state.SkipWithError("no blq.dll with BITMAP/backfon1");
  const QRgb key = image.pixel(5, image.height() - 5) & 0xffffff;
  const int w = image.width(), h = image.height();
  for (auto _ : state) {
    long keyed = 0;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < w; ++x) keyed += (row[x] & 0xffffff) == key;
    }
    benchmark::DoNotOptimize(keyed);
  }
}

// A background whose outline is an oval: about a fifth of its pixels carry
// the key, where the built-in art has a few hundred in its rounded corners.
// The literal way pays one subtraction per key pixel, so this is where it
// costs what it can cost.
const QImage& ovalBackground() {
  static const QImage image = [] {
    const QImage& art = background();
    QImage oval(format::backgroundSize(format::Window::Board, format::kStandard), QImage::Format_RGB32);
    const QRgb key = art.isNull() ? 0xffff00ff : art.pixel(5, art.height() - 5);
    for (int y = 0; y < oval.height(); ++y)
      for (int x = 0; x < oval.width(); ++x) {
        const double dx = (x - 404.0) / 404.5, dy = (y - 298.0) / 298.5;
        oval.setPixel(x, y, dx * dx + dy * dy > 1.0 ? key : 0xff000000u | ((x * 7 + y * 3) & 0xffffffu));
      }
    return oval;
  }();
  return image;
}

void BM_ShapeRunsOval(benchmark::State& state) {
  const QImage& image = ovalBackground();
  for (auto _ : state) benchmark::DoNotOptimize(media::keyColourOutline(image));
  state.counters["rects"] = static_cast<double>(media::keyColourOutline(image).rectCount());
}

void BM_ShapeLiteralOval(benchmark::State& state) {
  const QImage& image = ovalBackground();
  static const bool same = literalShape(image) == media::keyColourOutline(image);
  if (!same) return state.SkipWithError("the runs and the literal outline differ");
  for (auto _ : state) benchmark::DoNotOptimize(literalShape(image));
}

void BM_ShapeLiteral(benchmark::State& state) {
  const QImage& image = background();
  if (image.isNull()) return state.SkipWithError("no blq.dll with BITMAP/backfon1");
  // Two ways to one region; a faster way to another region is no gain.
  static const bool same = literalShape(image) == media::keyColourOutline(image);
  if (!same) return state.SkipWithError("the runs and the literal outline differ");
  for (auto _ : state) benchmark::DoNotOptimize(literalShape(image));
}

// What the game pays before the preview ends: the pack found and opened, the
// 18 faces and the back loaded, every one decoded.
void BM_PackAndPictures(benchmark::State& state) {
  if (chdir(gameDir().c_str()) != 0) return state.SkipWithError("no game folder");
  const FaultCounter faults(state);
  for (auto _ : state) {
    const media::PackHandle pack = media::openPack("blq.dll");
    if (!pack) return state.SkipWithError("blq.dll does not open");
    board::loadPictures(*pack);
    for (int n = 1; n <= rules::kPairs; ++n) benchmark::DoNotOptimize(board::deck.faces[n].image().constBits());
    benchmark::DoNotOptimize(board::deck.back.image().constBits());
  }
}

std::vector<QByteArray> pictureBytes() {
  std::vector<QByteArray> bytes;
  const media::PackHandle pack = levelOnePack();
  if (!pack) return bytes;
  for (int n = 1; n <= rules::kPairs; ++n) bytes.push_back(media::readRCDATA(*pack, format::faceEntry(n, format::kStandard).name));
  bytes.push_back(media::readRCDATA(*pack, format::backEntry(format::kStandard).name));
  return bytes;
}

// The same 19 pictures, bytes already in memory, libjpeg with its defaults,
// each into a buffer of its own that lives as long as the others, as the
// game's pictures do.
void BM_LibjpegAlone(benchmark::State& state) {
  const std::vector<QByteArray> bytes = pictureBytes();
  if (bytes.empty()) return state.SkipWithError("no blq.dll");
  const FaultCounter faults(state);
  for (auto _ : state) {
    std::vector<std::vector<unsigned char>> pictures(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const QByteArray& jpeg = bytes[i];
      std::vector<unsigned char>& buffer = pictures[i];
      jpeg_decompress_struct cinfo;
      jpeg_error_mgr err;
      cinfo.err = jpeg_std_error(&err);
      jpeg_create_decompress(&cinfo);
      jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                   static_cast<unsigned long>(jpeg.size()));
      jpeg_read_header(&cinfo, TRUE);
      jpeg_start_decompress(&cinfo);
      const std::size_t stride = std::size_t{cinfo.output_width} * cinfo.output_components;
      buffer.resize(stride * cinfo.output_height);
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = buffer.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      jpeg_destroy_decompress(&cinfo);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}

// The board's background, read and decoded once before the first frame.
void BM_LoadBackground(benchmark::State& state) {
  const media::PackHandle pack = levelOnePack();
  if (!pack) return state.SkipWithError("no blq.dll");
  for (auto _ : state) benchmark::DoNotOptimize(media::loadBitmap(*pack, format::backgroundEntry(format::Window::Board, format::kStandard).name));
}

// The board's background at each density, as the board takes it before its
// first frame: the entry's bytes, and then decoded, cut to window pixels and
// outlined; a 2x screen pays the difference in start-up.
void BM_BackgroundEntry(benchmark::State& state) {
  const media::PackHandle pack = levelOnePack();
  if (!pack) return state.SkipWithError("no blq.dll");
  const format::Entry entry = format::backgroundEntry(format::Window::Board, format::Density{int(state.range(0))});
  for (auto _ : state) benchmark::DoNotOptimize(pack->entry(entry.type, entry.name));
}

void BM_BackgroundLoaded(benchmark::State& state) {
  const media::PackHandle pack = levelOnePack();
  if (!pack) return state.SkipWithError("no blq.dll");
  for (auto _ : state)
    benchmark::DoNotOptimize(media::loadBackground(*pack, format::Window::Board, format::Density{int(state.range(0))}));
}

void BM_BackgroundOutlined(benchmark::State& state) {
  const media::PackHandle pack = levelOnePack();
  if (!pack) return state.SkipWithError("no blq.dll");
  const media::Background background =
      media::loadBackground(*pack, format::Window::Board, format::Density{int(state.range(0))});
  for (auto _ : state) benchmark::DoNotOptimize(media::outlineOf(background, "backfon1"));
}

// The parts of the game's figure, to tell where its time goes.
void BM_PackOpen(benchmark::State& state) {
  if (chdir(gameDir().c_str()) != 0) return state.SkipWithError("no game folder");
  const FaultCounter faults(state);
  for (auto _ : state) benchmark::DoNotOptimize(media::openPack("blq.dll"));
}

void BM_ReadEntries(benchmark::State& state) {
  const media::PackHandle pack = levelOnePack();
  if (!pack) return state.SkipWithError("no blq.dll");
  const FaultCounter faults(state);
  for (auto _ : state) {
    for (int n = 1; n <= rules::kPairs; ++n)
      benchmark::DoNotOptimize(media::readRCDATA(*pack, format::faceEntry(n, format::kStandard).name));
    benchmark::DoNotOptimize(media::readRCDATA(*pack, format::backEntry(format::kStandard).name));
  }
}

void BM_DecodeJpeg(benchmark::State& state) {
  const std::vector<QByteArray> bytes = pictureBytes();
  if (bytes.empty()) return state.SkipWithError("no blq.dll");
  const FaultCounter faults(state);
  for (auto _ : state)
    for (const QByteArray& jpeg : bytes)
      benchmark::DoNotOptimize(format::decodeJpeg(jpeg, format::tileSize(format::kStandard), format::kPackJpeg));
}

}  // namespace

BENCHMARK(BM_ShapeRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeKeyScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeLiteral)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeRunsOval)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeLiteralOval)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PackAndPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibjpegAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadBackground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundEntry)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundLoaded)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundOutlined)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
