// Starts a program and watches it from outside, as the screen and the kernel
// see it: the X server tells when its window is made, mapped and faded in
// (_NET_WM_WINDOW_OPACITY); pixels read back from the window tell when the
// first frame and the play text are on it; /proc tells the CPU time of every
// thread and the peak memory. The game is not touched.
//
//   timpa_bench_watch --bare PROG [ARGS]   PROG shows an 809×597 window filled
//                                          with 0x204060 (timpa_bench_bare --stay,
//                                          or timpa_bench_bare_sound)
//   timpa_bench_watch --game DIR           DIR/timpa: the start sequence, 10 s
//                                          of idle play, a few presses
//   timpa_bench_watch --game DIR --startup DIR/timpa up to its first frame
// Each watch prints one "BENCH {json}" line; stamps are ms from the spawn.
#include <dirent.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common.h"
#include "bench/xtest.h"
#include "board/layout.h"
#include "board/tiles.h"
#include "media/level.h"
#include "media/pack.h"
#include "rules/levelrule.h"

// Last: Xlib defines macros that clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using bench::nowNs;
constexpr std::int64_t kMs = 1'000'000;
constexpr QRgb kBareFill = 0x204060;

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "timpa_bench_watch: %s\n", why.c_str());
  std::exit(1);
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Nanoseconds on the CPU per thread ("name/tid"), from the scheduler's own
// accounting, which is exact where utime and stime count whole ticks.
std::map<std::string, std::int64_t> threadCpu(pid_t pid) {
  std::map<std::string, std::int64_t> cpu;
  const std::string base = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(base.c_str());
  if (!d) return cpu;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream stat(base + "/" + e->d_name + "/schedstat");
    std::ifstream comm(base + "/" + e->d_name + "/comm");
    std::int64_t ns = 0;
    std::string name;
    if (!(stat >> ns)) continue;
    std::getline(comm, name);
    cpu[name + "/" + e->d_name] = ns;
  }
  closedir(d);
  return cpu;
}

std::int64_t total(const std::map<std::string, std::int64_t>& cpu) {
  std::int64_t sum = 0;
  for (const auto& [name, ns] : cpu) sum += ns;
  return sum;
}

// Per thread name, ms spent between two readings.
std::string cpuDelta(const std::map<std::string, std::int64_t>& a,
                     const std::map<std::string, std::int64_t>& b) {
  std::map<std::string, double> byName;
  for (const auto& [key, ns] : b) {
    const auto it = a.find(key);
    byName[key.substr(0, key.rfind('/'))] += bench::ms(ns - (it == a.end() ? 0 : it->second));
  }
  std::ostringstream out;
  out << '{';
  bool first = true;
  for (const auto& [name, v] : byName) {
    if (!first) out << ',';
    first = false;
    out << '"' << name << "\":" << v;
  }
  out << '}';
  return out.str();
}

struct Probe {
  int x, y;
  QRgb rgb;
};

class Watcher {
 public:
  Watcher() {
    XSetErrorHandler(ignoreErrors);
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) die("no X display");
    root_ = DefaultRootWindow(dpy_);
    opacity_ = XInternAtom(dpy_, "_NET_WM_WINDOW_OPACITY", False);
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    XSync(dpy_, False);
  }

  pid_t spawn(const std::string& dir, char* const* argv) {
    t0_ = nowNs();
    const pid_t pid = fork();
    if (pid < 0) die("fork failed");
    if (pid == 0) {
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
      setenv("TIMPA_BENCH_T0_NS", std::to_string(t0_).c_str(), 1);
      execv(argv[0], argv);
      _exit(127);
    }
    pid_ = pid;
    return pid;
  }

  // Handles X events until `deadline` (ns) or until `done` holds.
  template <class Done>
  void runUntil(std::int64_t deadline, Done done) {
    while (!done()) {
      while (XPending(dpy_)) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        handle(ev);
        if (done()) return;
      }
      const std::int64_t left = deadline - nowNs();
      if (left <= 0) return;
      const int fd = ConnectionNumber(dpy_);
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(fd, &fds);
      timeval tv{static_cast<time_t>(left / 1'000'000'000),
                 static_cast<suseconds_t>(left % 1'000'000'000 / 1000)};
      select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
  }
  void pause(std::int64_t ns) {
    const std::int64_t until = nowNs() + ns;
    runUntil(until, [] { return false; });
  }

  bool exited() {
    int status;
    return waitpid(pid_, &status, WNOHANG) == pid_;
  }

  // The window made, mapped and showing all `probes`, polled every ms.
  void waitFirstFrame(const std::vector<Probe>& probes, std::int64_t limit) {
    runUntil(limit, [&] { return mapped_ >= 0 || exited(); });
    if (mapped_ < 0) die("the window never appeared");
    while (nowNs() < limit) {
      // The first probe fails fast until something is drawn; the rest
      // guard against a chance match.
      bool all = true;
      for (const Probe& p : probes)
        if (pixel(p.x, p.y) != (p.rgb & 0xffffff)) {
          all = false;
          break;
        }
      if (all) {
        firstFrame_ = nowNs();
        return;
      }
      pause(kMs);
    }
    die("the first frame never showed");
  }

  // The instruction line once it changes from what it showed at `from`,
  // polled every 2 ms.
  void waitLineChange(QRect line, std::int64_t from, std::int64_t limit) {
    pause(std::max<std::int64_t>(0, from - nowNs()));
    const std::string before = grab(line);
    while (nowNs() < limit) {
      pause(2 * kMs);
      if (grab(line) != before) {
        changed_ = nowNs();
        return;
      }
    }
    die("the instruction line never changed");
  }

  QPoint toScreen(QPoint p) {
    int x, y;
    Window child;
    XTranslateCoordinates(dpy_, win_, root_, p.x(), p.y(), &x, &y, &child);
    return {x, y};
  }

  void stop() {
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200 && !exited(); ++i) usleep(10'000);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  double since0(std::int64_t t) const { return t < 0 ? -1.0 : bench::ms(t - t0_); }

  std::int64_t t0_ = -1, created_ = -1, mapped_ = -1, fadeStart_ = -1, fadeEnd_ = -1;
  std::int64_t firstFrame_ = -1, changed_ = -1;
  std::map<std::string, std::int64_t> cpuAtFade_;

 private:
  void handle(const XEvent& ev) {
    if (ev.type == CreateNotify && win_ == 0 && ev.xcreatewindow.parent == root_ &&
        ev.xcreatewindow.width == layout::kBoardSize.width() &&
        ev.xcreatewindow.height == layout::kBoardSize.height() &&
        !ev.xcreatewindow.override_redirect) {
      win_ = ev.xcreatewindow.window;
      created_ = nowNs();
      XSelectInput(dpy_, win_, PropertyChangeMask | StructureNotifyMask);
      XFlush(dpy_);
    } else if (ev.type == MapNotify && ev.xmap.window == win_ && mapped_ < 0) {
      mapped_ = nowNs();
    } else if (ev.type == PropertyNotify && ev.xproperty.window == win_ &&
               ev.xproperty.atom == opacity_) {
      const std::int64_t t = nowNs();
      const unsigned long level =
          ev.xproperty.state == PropertyDelete ? 0xffffffffUL : readOpacity();
      if (fadeStart_ < 0 && level > 0) {
        fadeStart_ = t;
        cpuAtFade_ = threadCpu(pid_);
      }
      if (fadeStart_ >= 0 && fadeEnd_ < 0 && level == 0xffffffffUL) fadeEnd_ = t;
    }
  }

  unsigned long readOpacity() {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    unsigned long level = 0xffffffffUL;
    if (XGetWindowProperty(dpy_, win_, opacity_, 0, 1, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success &&
        data && n == 1 && format == 32)
      level = *reinterpret_cast<unsigned long*>(data) & 0xffffffffUL;
    if (data) XFree(data);
    return level;
  }

  unsigned long pixel(int x, int y) {
    XImage* img = XGetImage(dpy_, win_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return ~0UL;
    const unsigned long p = XGetPixel(img, 0, 0) & 0xffffff;
    XDestroyImage(img);
    return p;
  }

  std::string grab(QRect r) {
    XImage* img = XGetImage(dpy_, win_, r.x(), r.y(), static_cast<unsigned>(r.width()),
                            static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
    if (!img) return {};
    std::string bytes(img->data, static_cast<std::size_t>(img->bytes_per_line) * r.height());
    XDestroyImage(img);
    return bytes;
  }

  Display* dpy_;
  Window root_, win_ = 0;
  Atom opacity_;
  pid_t pid_ = -1;
};

// Pixels of the board's background that no tile or label covers, spread
// over the window, none of them the key colour or the root's black and white.
std::vector<Probe> boardProbes(const QImage& back) {
  const QRgb key = back.pixel(5, back.height() - 5) & 0xffffff;
  std::vector<Probe> all;
  for (int y = 4; y < 550; y += 9)
    for (int x = 4; x < back.width() - 4; x += 9) {
      const QRgb c = back.pixel(x, y) & 0xffffff;
      if (c == key || c == 0 || c == 0xffffff) continue;
      bool onTile = false;
      for (int n = 1; n <= rules::kTiles; ++n)
        onTile = onTile || board::layoutRect(n).adjusted(-3, -3, 3, 3).contains(x, y);
      if (!onTile) all.push_back({x, y, c});
    }
  std::vector<Probe> picked;
  for (std::size_t i = 0; i < 8 && !all.empty(); ++i) picked.push_back(all[i * all.size() / 8]);
  return picked;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) die("usage: --bare PROG [ARGS] | --game DIR [--startup]");
  const std::string mode = argv[1];
  if (mode == "--bare") {
    // The window with sound as well is told apart by its program's name.
    const char* kind = std::strstr(argv[2], "bare_sound") ? "bare-sound-watch" : "bare-watch";
    Watcher w;
    const pid_t pid = w.spawn("", argv + 2);
    w.waitFirstFrame({{10, 10, kBareFill}, {400, 300, kBareFill}, {798, 586, kBareFill}},
                     w.t0_ + 20'000 * kMs);
    const std::int64_t cpu = total(threadCpu(pid));
    w.pause(1000 * kMs);
    const std::string p = std::to_string(pid);
    const long hwm = bench::statusKb(p, "VmHWM"), anon = bench::statusKb(p, "RssAnon"),
               file = bench::statusKb(p, "RssFile");
    w.stop();
    std::printf(
        "BENCH {\"kind\":\"%s\",\"create_ms\":%.3f,\"map_ms\":%.3f,"
        "\"startup_ms\":%.3f,\"startup_cpu_ms\":%.3f,\"hwm_kb\":%ld,\"anon_kb\":%ld,"
        "\"file_kb\":%ld}\n",
        kind, w.since0(w.created_), w.since0(w.mapped_), w.since0(w.firstFrame_), bench::ms(cpu), hwm,
        anon, file);
    return 0;
  }
  if (mode != "--game") die("unknown mode " + mode);

  const std::string dir = argv[2];
  // The level as the game reads it, so the watch opens the pack the game does.
  std::ifstream flag(dir + "/" + media::kLevelFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(flag)), std::istreambuf_iterator<char>());
  const std::string level = media::parseLevel(bytes.data(), bytes.size());
  const auto pack = media::openPackFile(dir + (rules::isFirstLevel(level) ? "/blq.dll" : "/blx.dll"));
  if (!pack) die("no pack in " + dir);
  const std::vector<Probe> probes = boardProbes(media::loadBitmap(*pack, "backfon1"));
  if (probes.size() < 4) die("the background has too few free pixels to probe");

  Watcher w;
  std::string exe = dir + "/timpa";
  char* args[] = {exe.data(), nullptr};
  const pid_t pid = w.spawn(dir, args);
  w.waitFirstFrame(probes, w.t0_ + 20'000 * kMs);
  if (argc > 3 && std::string(argv[3]) == "--startup") {
    const std::int64_t cpu = total(threadCpu(pid));
    w.stop();
    std::printf(
        "BENCH {\"kind\":\"game-watch-startup\",\"create_ms\":%.3f,\"map_ms\":%.3f,"
        "\"startup_ms\":%.3f,\"startup_cpu_ms\":%.3f}\n",
        w.since0(w.created_), w.since0(w.mapped_), w.since0(w.firstFrame_), bench::ms(cpu));
    return 0;
  }
  // The preview's text stands from the first tile's turn to the end of the
  // closing sweep (11.8 s to 15.05 s of waits after the fade starts); it is
  // sampled late in that stretch, so the polling loads the X server little.
  if (w.fadeStart_ < 0) die("no fade-in seen");
  w.waitLineChange(layout::kInstructionLine, w.fadeStart_ + 14'500 * kMs,
                   w.fadeStart_ + 40'000 * kMs);
  const auto cpuReady = threadCpu(pid);
  const long hwmReady = bench::statusKb(std::to_string(pid), "VmHWM");

  w.pause(500 * kMs);
  const auto idleA = threadCpu(pid);
  const std::int64_t idleFrom = nowNs();
  w.pause(10'000 * kMs);
  const auto idleB = threadCpu(pid);
  const std::int64_t idleTo = nowNs();

  // A bit of play: a few attempts of two tiles each.
  bench::FakeInput input;
  if (!input.open()) die("no XTEST (libXtst.so.6)");
  for (int k = 0; k < 3; ++k)
    for (int tile : {1 + 2 * k, 12 + 2 * k}) {
      const QPoint c = w.toScreen(board::layoutRect(tile).center());
      input.moveTo(c.x(), c.y());
      w.pause(20 * kMs);
      input.button(true);
      w.pause(30 * kMs);
      input.button(false);
      w.pause((tile <= 6 ? 250 : 1600) * kMs);
    }
  const std::string p = std::to_string(pid);
  const long hwm = bench::statusKb(p, "VmHWM"), anon = bench::statusKb(p, "RssAnon"),
             file = bench::statusKb(p, "RssFile");
  const bool alive = !w.exited();
  w.stop();
  if (!alive) die("the game ended by itself");

  const double wall = bench::ms(w.changed_ - w.fadeStart_);
  std::printf(
      "BENCH {\"kind\":\"game-watch\",\"create_ms\":%.3f,\"map_ms\":%.3f,\"startup_ms\":%.3f,"
      "\"fade_ms\":%.3f,\"wall_ms\":%.3f,\"wall_frame_ms\":%.3f,\"cpu_start_ms\":%.3f,"
      "\"cpu_start_threads\":%s,\"idle_wall_ms\":%.3f,\"idle_cpu_ms\":%.3f,"
      "\"idle_threads\":%s,\"hwm_ready_kb\":%ld,\"hwm_kb\":%ld,\"anon_kb\":%ld,\"file_kb\":%ld}\n",
      w.since0(w.created_), w.since0(w.mapped_), w.since0(w.firstFrame_),
      w.fadeEnd_ < 0 ? -1.0 : bench::ms(w.fadeEnd_ - w.fadeStart_), wall, bench::ms(w.changed_ - w.firstFrame_),
      bench::ms(total(cpuReady) - total(w.cpuAtFade_)), cpuDelta(w.cpuAtFade_, cpuReady).c_str(),
      bench::ms(idleTo - idleFrom), bench::ms(total(idleB) - total(idleA)),
      cpuDelta(idleA, idleB).c_str(), hwmReady, hwm, anon, file);
  return 0;
}
