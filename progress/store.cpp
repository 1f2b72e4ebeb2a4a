#include "progress/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace progress {
namespace {

constexpr char kRecorded[] = "timpaGameRecorded";

QString osError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace

bool appendRecord(const QString& path, const Game& game, QString& error) {
  const QByteArray name = QFile::encodeName(path);
  // O_APPEND: whatever else holds the file open, the line lands at its end.
  // Read too, to look at the last byte before writing.
  const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = osError(errno);
    return false;
  }
  QByteArray out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
    out = header();
  } else if (char last = 0; ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
    out = "\n";
  }
  out += csvLine(game);
  // One write for the whole line and no buffer of our own: it is in the
  // system's hands when this returns.
  const ssize_t written = ::write(fd, out.constData(), static_cast<std::size_t>(out.size()));
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (written != out.size()) {
    error = written < 0 ? osError(writeErrno) : QStringLiteral("запись прервана");
    return false;
  }
  if (!closed) {
    error = osError(errno);
    return false;
  }
  return true;
}

std::vector<Game> readRecords(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Read, not mapped: a file cut short by another program while mapped
  // would end the process. Centuries of daily games fit in the bound; past
  // it only the newest are shown, from the first whole line.
  constexpr qint64 kMostRead = qint64{64} << 20;
  if (file.size() <= kMostRead) return parse(file.readAll());
  file.seek(file.size() - kMostRead);
  QByteArray tail = file.read(kMostRead);
  return parse(QByteArrayView(tail).sliced(tail.indexOf('\n') + 1));
}

QString stampOf(const QDateTime& local) {
  const int offset = local.offsetFromUtc() / 60;
  const int size = offset < 0 ? -offset : offset;
  return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? '-' : '+') +
         QStringLiteral("%1:%2")
             .arg(size / 60, 2, 10, QChar('0'))
             .arg(size % 60, 2, 10, QChar('0'));
}

void recordFinishedGame(QObject& resultWindow, Game game) {
  if (resultWindow.property(kRecorded).toBool()) return;
  resultWindow.setProperty(kRecorded, true);
  // The date on the record only: the game's own timing never reads this clock.
  if (game.stamp.isEmpty()) game.stamp = stampOf(QDateTime::currentDateTime());
  QString error;
  if (!appendRecord(kResultsFile, game, error))
    std::fprintf(stderr, "timpa: игра не записана в %s: %s\n", qPrintable(kResultsFile),
                 qPrintable(error));
}

}  // namespace progress
