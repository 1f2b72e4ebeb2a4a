#include "media/level.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "media/error.h"
#include "media/files.h"
#include "media/oserror.h"

namespace fs = std::filesystem;

namespace media {

namespace {

[[noreturn]] void fail(const char* verb, const fs::path& file, int err) {
  throw Error(std::string("Не удалось ") + verb + " файл " + file.filename().string() + ": " +
              osErrorText(err));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing can be where a delayed write error shows, so its result counts.
  int release() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// The errno of the first failure, 0 when all of `text` went out at `fd`'s start.
int writeAt0(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + written, text.size() - written,
                               static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::string parseLevel(const char* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    // Undecided this far in (a flood of CRs): marked with a CR, which no
    // finished text holds, so a cut "false…" cannot pass for "false".
    if (i == kLevelByteBound) return text + '\r';
    const char c = data[i];
    if (c == '\n' || c == '\x1a') break;
    if (c == '\r') continue;  // of CR LF the LF ends the line; a lone CR is skipped
    text.push_back(c);
    if (text.size() > kLevelReadBound) break;
  }
  return text;
}

std::string readLevel() {
  const std::optional<fs::path> path = find(kLevelFile);
  if (!path) fail("прочитать", kLevelFile, ENOENT);
  // Non-blocking, so a pipe named lbf.me with nobody behind it cannot hang
  // the game; files and devices read as usual.
  Fd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) fail("прочитать", *path, errno);
  std::string bytes(kLevelByteBound + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno == EAGAIN)) break;
    if (n < 0) fail("прочитать", *path, errno);
    got += static_cast<std::size_t>(n);
  }
  return parseLevel(bytes.data(), got);
}

namespace {

// The word over the old one, then the rest cut off: a write that fails at
// its first byte leaves the old word whole.
void writeInPlace(const fs::path& path, const std::string& text) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
  if (fd.get() < 0) fail("записать", path, errno);
  struct stat st {};
  int err = writeAt0(fd.get(), text);
  if (!err && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0)
    err = errno;
  if (!err && fd.release() != 0) err = errno;
  if (err) fail("записать", path, err);
}

// Only a plain file of the player's own with one name, that the player may
// write, can be replaced without the player noticing; a missing one is
// made the same way. `mode` is the old file's, or nothing for a new file.
bool replaceable(const fs::path& path, std::optional<mode_t>& mode) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  mode = st.st_mode & 07777;
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
         ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A file made new for the word: never one that was there (a pipe would
// block, a link would be written through), only our own leftover of a
// killed write is cleared away first.
int openNew(const fs::path& temp) {
  struct stat st {};
  if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
      st.st_uid == ::geteuid())
    ::unlink(temp.c_str());
  return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                0644);
}

// The new word in a file of its own beside the old one, flushed, then
// renamed over it, so a crash, a kill or a full disk at any moment leaves
// the old word or the new one. False when that could not be done.
bool replace(const fs::path& path, std::optional<mode_t> mode, const std::string& text) {
  fs::path temp = path;
  temp.replace_filename("." + path.filename().string() + ".new");
  Fd fd(openNew(temp));
  if (fd.get() < 0) return false;
  const bool done = (!mode || ::fchmod(fd.get(), *mode) == 0) && writeAt0(fd.get(), text) == 0 &&
                    ::fsync(fd.get()) == 0 && fd.release() == 0 &&
                    ::rename(temp.c_str(), path.c_str()) == 0;
  if (!done) ::unlink(temp.c_str());
  return done;
}

}  // namespace

void writeLevel(const std::string& text) {
  const std::optional<fs::path> found = find(kLevelFile);
  const fs::path path = found ? *found : fs::path(kLevelFile);
  std::optional<mode_t> mode;
  // Whatever keeps the replacement from being made (a folder that takes no
  // new file, a full disk, something in the way of the new file), the file
  // is still written as it is, and only its own fault is told.
  if (replaceable(path, mode) && replace(path, mode, text)) return;
  writeInPlace(path, text);
}

}  // namespace media
