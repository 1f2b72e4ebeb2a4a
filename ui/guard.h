#pragma once
// Every entry from Qt into the game's code runs inside `guard`: an error
// ends only the handler that raised it, is shown in the error box, and the
// loop that dispatched the event goes on.
#include <QString>
#include <exception>
#include <utility>

namespace ui {

// The standard error box: the text, a stop icon, OK, the application title.
void errorBox(const QString& text);

template <class F>
void guard(F&& handler) noexcept {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception& e) {
    errorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    errorBox(QStringLiteral("Неизвестная ошибка"));
  }
}

}  // namespace ui
