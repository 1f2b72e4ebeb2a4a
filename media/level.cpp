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

// The text read as a stream of chunks, so reading can stop as soon as the
// answer is known. A CR is held back until the next byte says whether it
// ends the line.
class LevelText {
 public:
  bool done() const { return done_; }

  void feed(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size && !done_; ++i) {
      if (++bytes_ > kLevelByteBound) {
        cut_ = true;
        done_ = true;
      } else {
        take(data[i]);
      }
    }
  }

  std::string finish() {
    done_ = true;  // a CR at the very end is a lone CR: skipped
    // No finished text holds a CR, so a cut "false…" cannot pass for "false".
    return cut_ ? text_ + '\r' : text_;
  }

 private:
  void take(char c) {
    if (pendingCr_) {
      pendingCr_ = false;
      if (c == '\n') {
        done_ = true;
        return;
      }
    }
    if (c == '\n' || c == '\x1a') {
      done_ = true;
    } else if (c == '\r') {
      pendingCr_ = true;
    } else {
      text_.push_back(c);
      done_ = text_.size() > kLevelReadBound;
    }
  }

  std::string text_;
  std::size_t bytes_ = 0;
  bool pendingCr_ = false;
  bool cut_ = false;
  bool done_ = false;
};

[[noreturn]] void fail(const char* verb, int err) {
  throw Error(std::string("Не удалось ") + verb + " файл " + kLevelFile + ": " +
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

std::string parseLevel(const char* data, std::size_t size) {
  LevelText text;
  text.feed(data, size);
  return text.finish();
}

std::string readLevel() {
  const std::optional<std::filesystem::path> path = find(kLevelFile);
  if (!path) fail("прочитать", ENOENT);
  // Non-blocking, so a pipe named lbf.me with nobody behind it cannot hang
  // the game; files and devices read as usual.
  Fd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) fail("прочитать", errno);

  LevelText text;
  char buf[256];
  while (!text.done()) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno == EAGAIN)) break;
    if (n < 0) fail("прочитать", errno);
    text.feed(buf, static_cast<std::size_t>(n));
  }
  return text.finish();
}

namespace {

// Writes all of `text` to `fd`, then closes it; gives the errno of the
// first failure, 0 when all went well.
int writeAll(Fd& fd, const std::string& text, bool flush) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    written += static_cast<std::size_t>(n);
  }
  if (flush && ::fsync(fd.get()) != 0) return errno;
  return fd.release() != 0 ? errno : 0;
}

// Today's write, for what cannot be replaced: truncated, then written.
void writeInPlace(const fs::path& path, const std::string& text) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644));
  if (fd.get() < 0) fail("записать", errno);
  if (const int err = writeAll(fd, text, false)) fail("записать", err);
}

// Only a plain file of the player's own with one name can be replaced
// without the player noticing; a missing one is made the same way.
// `mode` is the old file's, or nothing for a new file.
bool replaceable(const fs::path& path, std::optional<mode_t>& mode) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  mode = st.st_mode & 07777;
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
}

}  // namespace

void writeLevel(const std::string& text) {
  const std::optional<fs::path> found = find(kLevelFile);
  const fs::path path = found ? *found : fs::path(kLevelFile);
  std::optional<mode_t> mode;
  if (!replaceable(path, mode)) return writeInPlace(path, text);

  // The new word goes to a file of its own beside the old one and is then
  // renamed over it, so a crash, a kill or a full disk at any moment leaves
  // the old word or the new one, never an empty file. A leftover from a
  // kill is simply written over next time.
  fs::path temp = path;
  temp.replace_filename("." + path.filename().string() + ".new");
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (fd.get() < 0) {
    // A folder the game may not write in (the file itself may be writable).
    if (errno == EACCES || errno == EPERM || errno == EROFS) return writeInPlace(path, text);
    fail("записать", errno);
  }
  int err = mode && ::fchmod(fd.get(), *mode) != 0 ? errno : 0;
  if (!err) err = writeAll(fd, text, true);
  if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    fail("записать", err);
  }
}

}  // namespace media
