/*
 * Checks on file paths, made with stat before anything is opened, so a pipe or device is turned
 * away without being touched. The input check hands back a Russian reason or an empty string,
 * while the output check throws. Both word an unsuitable kind of file through kindOf. A third
 * check compares file identity rather than path text.
 */
#include "tools/pack/plainfiles.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "tools/pack/error.h"

namespace pack {

namespace {

QString kindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return QString::fromUtf8("это папка");
  if (S_ISFIFO(st.st_mode)) return QString::fromUtf8("это канал (FIFO)");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QString::fromUtf8("это устройство");
  if (S_ISSOCK(st.st_mode)) return QString::fromUtf8("это сокет");
  return QString::fromUtf8("это не обычный файл");
}

}  // namespace

QString unreadableInput(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return errno == ELOOP ? QString::fromUtf8("ссылка ведёт по кругу")
                          : QString::fromUtf8("ссылка ведёт в никуда");
  if (!S_ISREG(st.st_mode)) return kindOf(st);
  // Exactly 256 MiB still passes; the shift by 20 turns the byte limit into the 256 shown in the
  // message.
  if (st.st_size > kMaxInputBytes)
    return QString::fromUtf8("файл больше %1 МБ").arg(kMaxInputBytes >> 20);
  return {};
}

void checkOutput(const QString& path) {
  struct stat st {};
  const QByteArray name = QFile::encodeName(path);
  if (::lstat(name.constData(), &st) != 0 || S_ISREG(st.st_mode)) return;
  // A link is replaced by the pack; one to a file, or to one yet to be made.
  if (S_ISLNK(st.st_mode) && (::stat(name.constData(), &st) != 0 || S_ISREG(st.st_mode))) return;
  // For a link, st now holds the target from the second stat, so the message names what the link
  // leads to.
  throw Error(QString::fromUtf8("не удалось записать пакет «%1» (%2): пакет пишется только "
                                "поверх обычного файла")
                  .arg(path, kindOf(st)));
}

QString sameFileAmong(const QString& output, const QStringList& inputs) {
  struct stat out {};
  // An output that does not exist yet cannot be one of the inputs.
  if (::stat(QFile::encodeName(output).constData(), &out) != 0) return {};
  for (const QString& input : inputs) {
    struct stat in {};
    // Device and inode together identify a file, so differing spellings, links and hard links all
    // match. An input that cannot be examined is passed over.
    if (::stat(QFile::encodeName(input).constData(), &in) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino)
      return input;
  }
  return {};
}

}  // namespace pack
