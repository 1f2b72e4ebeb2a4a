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

}  // namespace

std::vector<InPlaceStep> inPlaceSteps(std::size_t size, const std::string& text) {
  const std::size_t n = text.size();
  // Longer than the word: the word and a line end in one write, so the
  // rest is past the line end and no longer read, then the rest is cut.
  if (size > n) return {{0, text + '\n'}, {n, {}}};
  // Shorter: line ends after the old text first, which reads the same,
  // until the file has room for the word, then the word over all of it.
  if (size < n) return {{size, std::string(n - size, '\n')}, {0, text}};
  return {{0, text}};
}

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

// Writes `bytes` at `offset` whole: the errno of the first failure, or 0.
int writeAt(int fd, std::size_t offset, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                               static_cast<off_t>(offset + written));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// A plain file that must keep its inode, taken from `size` bytes to `text`
// one step at a time. Each step is one write of a few bytes in the file's
// first page, which lands whole or not at all; when the line ends that
// lengthen the file meet a full disk or a size limit, the file goes back to
// its old size, though it reads the same either way.
void rewriteInPlace(int fd, const fs::path& path, std::size_t size, const std::string& text) {
  for (const InPlaceStep& step : inPlaceSteps(size, text)) {
    if (step.bytes.empty()) {
      // The last step: the file already reads as `text`, and what is cut
      // off lies past its line end, so a failure here loses nothing.
      (void)!::ftruncate(fd, static_cast<off_t>(step.offset));
      continue;
    }
    if (const int err = writeAt(fd, step.offset, step.bytes)) {
      (void)!::ftruncate(fd, static_cast<off_t>(size));
      fail("записать", path, err);
    }
  }
}

// The file as it is, its inode kept. A device or a pipe takes the word as
// it comes.
void writeInPlace(const fs::path& path, const std::string& text) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
  if (fd.get() < 0) fail("записать", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) {
    rewriteInPlace(fd.get(), path, static_cast<std::size_t>(st.st_size), text);
  } else if (const int err = writeAt(fd.get(), 0, text)) {
    fail("записать", path, err);
  }
  if (fd.release() != 0) fail("записать", path, errno);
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
  const bool done = (!mode || ::fchmod(fd.get(), *mode) == 0) && writeAt(fd.get(), 0, text) == 0 &&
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
