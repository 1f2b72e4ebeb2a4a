#include "media/musicstream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "media/error.h"
#include "media/oserror.h"
#include "media/sdl_lib.h"
#include "media/wavecheck.h"

namespace media {

namespace {

struct Source {
  const SdlLib* sdl;
  int fd;
  MusicImage image;
  std::uint64_t pos = 0;
};

Source& sourceOf(SDL_RWops* rw) { return *static_cast<Source*>(rw->hidden.unknown.data1); }

Sint64 streamSize(SDL_RWops* rw) { return static_cast<Sint64>(sourceOf(rw).image.total); }

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  Source& s = sourceOf(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                              : static_cast<Sint64>(s.image.total);
  const Sint64 to = base + offset;
  if (to < 0) return s.sdl->SetError("seek before the start");
  s.pos = static_cast<std::uint64_t>(to);
  return to;
}

// Fills `n` bytes at `at` of the stream: the header, the file's stretch,
// zeros for anything the file no longer gives.
void fill(const Source& s, std::uint64_t at, char* out, std::size_t n) {
  const MusicImage& im = s.image;
  const auto head = static_cast<std::uint64_t>(im.head.size());
  while (n > 0) {
    std::size_t got = 0;
    if (at < head) {
      got = static_cast<std::size_t>(std::min<std::uint64_t>(n, head - at));
      std::memcpy(out, im.head.constData() + at, got);
    } else if (at < head + im.length) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, head + im.length - at));
      ssize_t r;
      do r = ::pread(s.fd, out, want, static_cast<off_t>(im.from + at - head));
      while (r < 0 && errno == EINTR);
      got = r > 0 ? static_cast<std::size_t>(r) : 0;
      if (got == 0) {  // cut short or unreadable since it was opened
        got = want;
        std::memset(out, 0, got);
      }
    } else {
      got = n;
      std::memset(out, 0, got);
    }
    at += got;
    out += got;
    n -= got;
  }
}

size_t streamRead(SDL_RWops* rw, void* ptr, size_t size, size_t maxnum) {
  Source& s = sourceOf(rw);
  if (size == 0 || s.pos >= s.image.total) return 0;
  const std::uint64_t left = s.image.total - s.pos;
  const size_t count = static_cast<size_t>(std::min<std::uint64_t>(maxnum, left / size));
  fill(s, s.pos, static_cast<char*>(ptr), count * size);
  s.pos += count * size;
  return count;
}

size_t streamWrite(SDL_RWops* rw, const void*, size_t, size_t) {
  sourceOf(rw).sdl->SetError("the music is read only");
  return 0;
}

int streamClose(SDL_RWops* rw) {
  Source* s = &sourceOf(rw);
  const SdlLib* sdl = s->sdl;
  ::close(s->fd);
  delete s;
  sdl->FreeRW(rw);
  return 0;
}

// Closes the file on every way out but the one that hands it on.
struct FileGuard {
  int fd;
  ~FileGuard() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

}  // namespace

SDL_RWops* openMusicStream(const SdlLib& sdl, const std::string& path, const std::string& failed) {
  // Not blocking, so a pipe with no writer cannot hold the game here.
  FileGuard file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) throw Error(failed + osErrorText(errno));
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw Error(failed + "это не файл");
  QFile reader;
  if (!reader.open(file.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    throw Error(failed + "ошибка ввода-вывода");
  MusicImage image = musicImage(reader);
  if (!image.fault.empty()) throw Error(failed + image.fault);
  // The music is a WAVE file. Anything else would reach whichever decoder
  // claims it, at whatever cost it sets (a MIDI file that claims thousands
  // of tracks keeps a core busy for as long as it plays).
  if (image.head.isEmpty()) throw Error(failed + "данные повреждены");
  SDL_RWops* rw = sdl.AllocRW();
  if (!rw) throw Error(failed + "не хватает памяти");
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = streamSize;
  rw->seek = streamSeek;
  rw->read = streamRead;
  rw->write = streamWrite;
  rw->close = streamClose;
  rw->hidden.unknown.data1 = new Source{&sdl, file.release(), std::move(image)};
  return rw;
}

}  // namespace media
