#pragma once
// A window's helper that watches its events, installed once however often
// the window is dressed again.
#include <QObject>
#include <QWidget>
#include <algorithm>

namespace ui {

template <class Keeper>
void keepOnce(QWidget& window) {
  if (std::none_of(window.children().cbegin(), window.children().cend(),
                   [](const QObject* c) { return dynamic_cast<const Keeper*>(c) != nullptr; }))
    window.installEventFilter(new Keeper(&window));
}

}  // namespace ui
