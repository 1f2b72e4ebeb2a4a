// The way in use, chosen from the platform Qt runs on and, on X11, from
// whether a compositing manager runs; the windows dressed so far follow it
// when it changes.
#include "ui/surface.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/activation.h"
#include "ui/box.h"
#include "ui/compositor.h"
#include "ui/cutout.h"
#include "ui/window.h"
#include "ui/xcb.h"

namespace ui {
namespace {

struct Dressed {
  QPointer<QWidget> window;
  std::uint8_t alpha = 255;
  Outline shape;
  bool shaped = false;
};
std::vector<Dressed> dressed;

std::unique_ptr<Surface> current;
Way way = Way::plainX11;

std::unique_ptr<Surface> make(Way w) {
  switch (w) {
    case Way::compositedX11: return compositedX11();
    case Way::wayland: return wayland();
    case Way::plainX11: break;
  }
  return plainX11();
}

Way startingWay() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return Way::wayland;
  watchCompositor([](bool runs) { chooseWay(runs ? Way::compositedX11 : Way::plainX11); });
  watchFrames();
  return compositorRuns() ? Way::compositedX11 : Way::plainX11;
}

// The window's record, made (and the window dressed) on its first use.
Dressed& recordOf(QWidget& window, bool& isNew) {
  std::erase_if(dressed, [](const Dressed& d) { return d.window.isNull(); });
  for (Dressed& d : dressed)
    if (d.window == &window) {
      isNew = false;
      return d;
    }
  isNew = true;
  activateWhenShown(window);
  Dressed d;
  d.window = &window;
  return dressed.emplace_back(d);
}

// A window pixel is kept where any of its picture's pixels is.
QRegion coarser(const QRegion& fine, qreal ratio) {
  if (ratio == 1.0) return fine;
  QRegion coarse;
  for (const QRect& r : fine) coarse += covering(r, 1 / ratio);
  return coarse;
}

}  // namespace

Surface& surface() {
  if (!current) {
    way = startingWay();
    current = make(way);
  }
  return *current;
}

void chooseWay(Way w) {
  surface();
  if (w == way) return;
  way = w;
  current = make(w);
  for (const Dressed& d : dressed)
    if (d.window) current->adopt(*d.window, d.alpha, d.shape, d.shaped);
}

Way currentWay() {
  surface();
  return way;
}

void setAlpha(QWidget& window, std::uint8_t alpha) {
  bool isNew = false;
  Dressed& d = recordOf(window, isNew);
  d.alpha = alpha;
  if (isNew)
    surface().adopt(window, alpha, d.shape, d.shaped);
  else
    surface().setAlpha(window, alpha);
}

void applyShape(QWidget& window, const QRegion& region, qreal ratio) {
  applyShape(window, coarser(region, ratio), region, ratio);
}

void applyShape(QWidget& window, const QRegion& windowPixels, const QRegion& fine, qreal ratio) {
  bool isNew = false;
  Dressed& d = recordOf(window, isNew);
  const Outline outline{windowPixels, fine, ratio};
  d.shape = outline;
  d.shaped = true;
  if (isNew)
    surface().adopt(window, d.alpha, outline, true);
  else
    surface().applyShape(window, outline);
}

void belongTo(QWidget& window, QWidget& owner) { surface().belongTo(window, owner); }

void centreOn(QWidget& window, const QWidget* owner) { surface().centreOn(window, owner); }

void showModal(QWidget& window) { surface().showModal(window); }

}  // namespace ui
