#pragma once
// Presses a real player would make, through the X server (XTEST), so the
// game receives them exactly as from a mouse. libXtst has no development
// headers here, and the in-process driver must not link more than the game
// does (it would skew its start-up), so both libraries are opened at run time.
#include <dlfcn.h>

// Xlib's own header defines macros (Status, Bool, None) that break Qt's.
struct _XDisplay;

namespace bench {

class FakeInput {
 public:
  // False when the libraries or the display are missing.
  bool open() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!x11 || !xtst) return false;
    openDisplay_ = reinterpret_cast<_XDisplay* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    flush_ = reinterpret_cast<int (*)(_XDisplay*)>(dlsym(x11, "XFlush"));
    motion_ = reinterpret_cast<int (*)(_XDisplay*, int, int, int, unsigned long)>(
        dlsym(xtst, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<int (*)(_XDisplay*, unsigned, int, unsigned long)>(
        dlsym(xtst, "XTestFakeButtonEvent"));
    if (!openDisplay_ || !flush_ || !motion_ || !button_) return false;
    display_ = openDisplay_(nullptr);
    return display_ != nullptr;
  }

  void moveTo(int x, int y) {
    motion_(display_, -1, x, y, 0);
    flush_(display_);
  }
  void button(bool down) {
    button_(display_, 1, down ? 1 : 0, 0);
    flush_(display_);
  }

 private:
  _XDisplay* (*openDisplay_)(const char*) = nullptr;
  int (*flush_)(_XDisplay*) = nullptr;
  int (*motion_)(_XDisplay*, int, int, int, unsigned long) = nullptr;
  int (*button_)(_XDisplay*, unsigned, int, unsigned long) = nullptr;
  _XDisplay* display_ = nullptr;
};

}  // namespace bench
