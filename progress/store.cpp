#include "progress/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "media/oserror.h"

namespace progress {
namespace {

constexpr char kRecorded[] = "timpaGameRecorded";

QString osError(int code) { return QString::fromStdString(media::osErrorText(code)); }

// results.csv opened without blocking (a pipe with nobody behind it would
// hold the game), and only when it is a file: a pipe or a device would take
// a line and keep nothing, or give no end to read. -1 with `error` set
// otherwise, and `missing` when there is nothing at all by that name.
int openFile(const QString& path, int flags, QString& error, bool* missing = nullptr) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    error = osError(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = QStringLiteral("это не файл");
    return -1;
  }
  return fd;
}

// The lock on results.csv itself, held until the file is closed. flock, not
// fcntl: a spreadsheet's own fcntl lock on the open file keeps no game
// waiting. Another game holds it for one write; whatever holds it longer is
// waited for a second or two, then the line goes in all the same, since a
// game lost is worse than a second header, which the reader skips.
void holdLock(int fd) {
  for (int tries = 0; tries < 200; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    ::usleep(10000);
  }
}

}  // namespace

bool appendRecord(const QString& path, const Game& game, QString& error) {
  // O_APPEND: whatever else holds the file open, the line lands at its end.
  // Read too, to look at the last byte before writing.
  const int fd = openFile(path, O_RDWR | O_APPEND | O_CREAT, error);
  if (fd < 0) return false;
  // Two games ending at once would both find the file empty and both write
  // the header: the look and the write are one game's at a time.
  holdLock(fd);
  QByteArray out;
  struct stat st {};
  const bool sized = ::fstat(fd, &st) == 0;
  if (sized && st.st_size == 0) {
    out = header();
  } else if (char last = 0; sized && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
    out = "\n";
  }
  out += csvLine(game);
  // No buffer of our own: the line is in the system's hands when this returns.
  qsizetype sent = 0;
  int cause = 0;
  while (sent < out.size()) {
    const ssize_t n = ::write(fd, out.constData() + sent, static_cast<std::size_t>(out.size() - sent));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      cause = n < 0 ? errno : EIO;
      break;
    }
    sent += n;
  }
  // Part of a line (a full disk, a file-size limit) would leave a quote open
  // that every later line falls into for a spreadsheet: the file goes back
  // to what it was.
  const bool undone = sent == out.size() || sent == 0 || (sized && ::ftruncate(fd, st.st_size) == 0);
  const bool closed = ::close(fd) == 0;
  if (sent != out.size()) {
    error = osError(cause) +
            (undone ? QStringLiteral(", файл оставлен как был")
                    : QStringLiteral(", в конце файла осталась неполная строка"));
    return false;
  }
  if (!closed) {
    error = osError(errno);
    return false;
  }
  return true;
}

std::vector<Game> readRecords(const QString& path) {
  QString error;
  bool missing = false;
  const int fd = openFile(path, O_RDONLY, error, &missing);
  if (fd < 0) {
    // Before the first game there is simply no file.
    if (!missing)
      std::fprintf(stderr, "timpa: не удалось прочитать %s: %s\n", qPrintable(path), qPrintable(error));
    return {};
  }
  // Read, not mapped: a file cut short by another program while mapped
  // would end the process. Centuries of daily games fit in the bound; past
  // it only the newest are shown, from the first whole line.
  constexpr qint64 kMostRead = qint64{64} << 20;
  struct stat st {};
  const qint64 size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  const qint64 start = size > kMostRead ? size - kMostRead : 0;
  QByteArray data(size - start, Qt::Uninitialized);
  qint64 got = 0;
  while (got < data.size()) {
    const ssize_t n = ::pread(fd, data.data() + got, static_cast<std::size_t>(data.size() - got), start + got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  data.truncate(got);
  if (start == 0) return parse(data);
  const QByteArrayView tail(data);
  qsizetype cut = 0;
  while (cut < tail.size() && tail[cut] != '\n' && tail[cut] != '\r') ++cut;
  return parse(tail.sliced(std::min(cut + 1, tail.size())));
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
