/*
 * Turns an errno value into a Russian phrase for callers to append to their messages, and makes
 * the process ignore two signals that would otherwise end it on a failed write.
 */
#include "media/oserror.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace media {

std::string osErrorText(int err) {
  switch (err) {
    case ENOENT: return "файл не найден";
    case EACCES:
    case EPERM: return "нет доступа";
    case EISDIR: return "это папка, а не файл";
    case ENOSPC:
    case EDQUOT: return "нет места на диске";
    case EROFS: return "диск только для чтения";
    case EIO: return "ошибка ввода-вывода";
    case EFBIG: return "превышен предел размера файла";
    case EPIPE: return "канал закрыт";
    case EMFILE:
    case ENFILE: return "слишком много открытых файлов";
    // Other codes keep their number beside the system's own text.
    default: return "системная ошибка " + std::to_string(err) + " (" + std::strerror(err) + ")";
  }
}

void ignoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace media
