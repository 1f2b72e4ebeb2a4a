#include "ui/display.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ui {
namespace {

enum class Kind { Wayland, X11, Other };

Kind kindOf(const std::string& entry) {
  const std::string name = entry.substr(0, entry.find(':'));
  if (name.rfind("wayland", 0) == 0) return Kind::Wayland;
  if (name == "xcb") return Kind::X11;
  return Kind::Other;
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = list.find(';', from);
    std::string part = list.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!part.empty()) parts.push_back(std::move(part));
    if (end == std::string::npos) return parts;
    from = end + 1;
  }
}

std::string join(const std::vector<std::string>& parts, std::size_t from, const char* between) {
  std::string all;
  for (std::size_t i = from; i < parts.size(); ++i) all += (i > from ? between : "") + parts[i];
  return all;
}

std::string seconds() { return std::to_string(kDisplayAnswerMs / 1000) + " с"; }

std::string why(Kind kind, const Probe& probe) {
  if (kind == Kind::Wayland) {
    if (probe.where.empty()) return "Wayland: не задан XDG_RUNTIME_DIR";
    if (probe.answer == Answer::Silent) return "Wayland: сервер у «" + probe.where + "» не ответил за " + seconds();
    return "Wayland: нет сервера у «" + probe.where + "»";
  }
  if (probe.where.empty()) return "X11: не задан DISPLAY";
  if (probe.answer == Answer::Silent) return "X11: сервер дисплея «" + probe.where + "» не ответил за " + seconds();
  return "X11: нет сервера дисплея «" + probe.where + "»";
}

// --- asking a display over its socket -------------------------------------

class Socket {
 public:
  Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // `abstractName` leaves the path out of the file system, as X's own
  // sockets are first looked for on Linux.
  Answer connectTo(const std::string& path, bool abstractName = false) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstractName ? 1 : 0;
    if (fd_ < 0 || path.size() + offset >= sizeof address.sun_path) return Answer::Unreachable;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstractName ? 0 : 1));
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0) return Answer::Answers;
    // A full queue of connections not yet taken: a server that does not
    // take them is one that does not answer.
    return errno == EAGAIN ? Answer::Silent : Answer::Unreachable;
  }

  // Sends `request` and waits for the first byte of any answer.
  Answer ask(const void* request, std::size_t size) {
    if (::send(fd_, request, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) return Answer::Unreachable;
    pollfd waiting{fd_, POLLIN, 0};
    int ready;
    do ready = ::poll(&waiting, 1, kDisplayAnswerMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0) return Answer::Silent;
    char byte;
    return ready > 0 && ::recv(fd_, &byte, 1, 0) == 1 ? Answer::Answers : Answer::Unreachable;
  }

 private:
  int fd_;
};

using Variable = std::function<std::optional<std::string>(const char*)>;

std::optional<std::string> realVariable(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

// A compositor answers wl_display.sync (object 1, request 0, a new callback
// 2) with the callback's done event: the round trip Qt makes first.
Probe askWayland(const Variable& variable) {
  // A connection handed over by the compositor itself is Qt's to take.
  if (variable("WAYLAND_SOCKET")) return {Answer::Unknown, "WAYLAND_SOCKET"};
  const std::string name = variable("WAYLAND_DISPLAY").value_or("");
  const std::string display = name.empty() ? "wayland-0" : name;
  std::string path = display;
  if (display.front() != '/') {
    const std::optional<std::string> runtime = variable("XDG_RUNTIME_DIR");
    if (!runtime || runtime->empty()) return {Answer::Unreachable, ""};
    path = *runtime + "/" + display;
  }
  Socket socket;
  if (const Answer a = socket.connectTo(path); a != Answer::Answers) return {a, path};
  const std::uint32_t sync[3] = {1, 12u << 16 | 0, 2};
  return {socket.ask(sync, sizeof sync), path};
}

// An X server answers a connection's setup whatever it thinks of it: a
// refusal for want of a cookie is an answer too, and Qt, which has the
// cookie, is then told the truth by the server itself.
Probe askX11(const Variable& variable) {
  const std::string display = variable("DISPLAY").value_or("");
  if (display.empty()) return {Answer::Unreachable, ""};
  const std::size_t colon = display.rfind(':');
  const std::string host = display.substr(0, colon == std::string::npos ? 0 : colon);
  std::size_t digits = 0;
  const std::string number = colon == std::string::npos ? "" : display.substr(colon + 1);
  while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9') ++digits;
  // Only the local sockets are asked; a display over the network (ssh's
  // localhost:10) is left to Qt.
  if (colon == std::string::npos || digits == 0 || digits > 6 || !(host.empty() || host == "unix"))
    return {Answer::Unknown, display};
  const std::string path = "/tmp/.X11-unix/X" + number.substr(0, digits);
  auto setup = [](Socket& socket) {
    // Little-endian, protocol 11.0, no authorisation.
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return socket.ask(request, sizeof request);
  };
  {
    Socket socket;
    if (socket.connectTo(path, true) == Answer::Answers) return {setup(socket), display};
  }
  Socket socket;
  if (const Answer a = socket.connectTo(path); a != Answer::Answers) return {a, display};
  return {setup(socket), display};
}

// --- Qt's own failure -----------------------------------------------------

QtMessageHandler qtHandler = nullptr;
std::string chosen;  // the display that answered us, for the line below

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
    std::fprintf(stderr, "timpa: негде показать окно: %s не принял подключение\n", chosen.c_str());
    std::_Exit(1);
  }
  if (qtHandler) qtHandler(type, context, message);
}

}  // namespace

DisplayChoice chooseDisplay(const DisplayWorld& world) {
  const std::string explicitList = world.variable("QT_QPA_PLATFORM").value_or("");
  std::vector<std::string> candidates;
  if (!explicitList.empty()) {
    candidates = split(explicitList);
  } else {
    // As Qt orders them when nothing names one.
    if (world.variable("WAYLAND_DISPLAY") || world.variable("XDG_SESSION_TYPE") == "wayland")
      candidates.push_back("wayland");
    candidates.push_back("xcb");
  }
  std::optional<Probe> wayland, x11;
  std::vector<std::string> reasons;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Kind kind = kindOf(candidates[i]);
    if (kind != Kind::Other) {
      std::optional<Probe>& probe = kind == Kind::Wayland ? wayland : x11;
      const bool asked = probe.has_value();
      if (!asked) probe = kind == Kind::Wayland ? world.askWayland() : world.askX11();
      if (probe->answer != Answer::Answers && probe->answer != Answer::Unknown) {
        if (!asked) reasons.push_back(why(kind, *probe));
        continue;
      }
    }
    DisplayChoice choice;
    if (i > 0) choice.platform = join(candidates, i, ";");
    if (kind == Kind::Wayland) choice.chosen = "сервер Wayland у «" + wayland->where + "»";
    if (kind == Kind::X11) choice.chosen = "X-сервер дисплея «" + x11->where + "»";
    if (kind == Kind::Other) choice.chosen = "«" + candidates[i] + "»";
    return choice;
  }
  DisplayChoice none;
  if (explicitList.empty() && candidates.size() == 1 && x11->where.empty())
    none.failure = "timpa: негде показать окно: не заданы ни DISPLAY (X11), ни WAYLAND_DISPLAY (Wayland)";
  else
    none.failure = "timpa: негде показать окно: " + join(reasons, 0, "; ");
  return none;
}

DisplayWorld realDisplays() {
  return {realVariable, [] { return askWayland(realVariable); }, [] { return askX11(realVariable); }};
}

bool prepareDisplay() {
  const DisplayWorld world = realDisplays();
  const DisplayChoice choice = chooseDisplay(world);
  if (!choice.failure.empty()) {
    std::fprintf(stderr, "%s\n", choice.failure.c_str());
    return false;
  }
  if (choice.platform) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*choice.platform));
  chosen = choice.chosen;
  qtHandler = qInstallMessageHandler(onQtMessage);
  return true;
}

}  // namespace ui
