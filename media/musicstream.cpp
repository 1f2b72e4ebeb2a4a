#include "media/musicstream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>

#include "media/error.h"
#include "media/oserror.h"

namespace media {

namespace {

// Closes the file on every way out but the one that hands it on.
struct FileGuard {
  int fd;
  ~FileGuard() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

constexpr unsigned kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xfffe;

// The sample layout of a checked format chunk as SDL takes it, and how the
// file's samples become it; a format of 0 for one the game does not play.
std::pair<SDL_AudioFormat, MusicFile::Coding> sampleFormat(const QByteArray& head, unsigned bits) {
  using Coding = MusicFile::Coding;
  // The rebuilt header: "RIFF" size "WAVE" "fmt " size, then the chunk.
  const char* fmt = head.constData() + 20;
  const auto chunk = qFromLittleEndian<quint32>(head.constData() + 16);
  unsigned tag = qFromLittleEndian<quint16>(fmt);
  if (tag == kExtensible && chunk >= 26) tag = qFromLittleEndian<quint16>(fmt + 24);
  if (tag == kPcm && bits == 8) return {AUDIO_U8, Coding::AsIs};
  if (tag == kPcm && bits == 16) return {AUDIO_S16LSB, Coding::AsIs};
  if (tag == kPcm && bits == 24) return {AUDIO_S32LSB, Coding::Widened24};
  if (tag == kPcm && bits == 32) return {AUDIO_S32LSB, Coding::AsIs};
  if (tag == kFloat && bits == 32) return {AUDIO_F32LSB, Coding::AsIs};
  if (tag == kFloat && bits == 64) return {AUDIO_F32LSB, Coding::Narrowed64};
  if (tag == kALaw && bits == 8) return {AUDIO_S16LSB, Coding::ALaw};
  if (tag == kMuLaw && bits == 8) return {AUDIO_S16LSB, Coding::MuLaw};
  return {0, Coding::AsIs};
}

// The telephone codes' 8-bit samples, each a sign, a segment and a step.
qint16 fromALaw(unsigned char code) {
  const unsigned a = code ^ 0x55u;
  const unsigned segment = (a >> 4) & 7u;
  int value = static_cast<int>((a & 0x0fu) << 4) + 8;
  if (segment > 0) value = (value + 0x100) << (segment - 1);
  return static_cast<qint16>((a & 0x80u) ? value : -value);
}

qint16 fromMuLaw(unsigned char code) {
  const unsigned u = ~code & 0xffu;
  const int value = ((static_cast<int>(u & 0x0fu) << 3) + 0x84) << ((u >> 4) & 7u);
  return static_cast<qint16>((u & 0x80u) ? 0x84 - value : value - 0x84);
}

}  // namespace

MusicFile::MusicFile(const std::string& path, const std::string& failed) {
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
  // Anything but a WAVE is refused: the music is one.
  if (image.head.isEmpty()) throw Error(failed + "данные повреждены");
  const char* fmt = image.head.constData() + 20;
  channels_ = qFromLittleEndian<quint16>(fmt + 2);
  rate_ = static_cast<int>(qFromLittleEndian<quint32>(fmt + 4));
  const unsigned bits = qFromLittleEndian<quint16>(fmt + 14);
  std::tie(format_, coding_) = sampleFormat(image.head, bits);
  if (format_ == 0) throw Error(failed + "такой формат не поддерживается");
  inFrame_ = static_cast<std::size_t>(channels_) * bits / 8;
  outFrame_ = static_cast<std::size_t>(channels_) * SDL_AUDIO_BITSIZE(format_) / 8;
  length_ = image.length / inFrame_ * inFrame_;
  if (length_ == 0) throw Error(failed + "данные повреждены");
  image_ = std::move(image);
  fd_ = file.release();
}

MusicFile::~MusicFile() { ::close(fd_); }

// `n` bytes of the file's sound data from pos_, zeros where the file ends
// short of what it had.
void MusicFile::readRaw(unsigned char* out, std::size_t n) {
  while (n > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, length_ - pos_));
    ssize_t r;
    do r = ::pread(fd_, out, want, static_cast<off_t>(image_.from + pos_));
    while (r < 0 && errno == EINTR);
    std::size_t got = r > 0 ? static_cast<std::size_t>(r) : 0;
    if (got == 0) {  // cut short or unreadable since it was opened
      got = want;
      std::memset(out, 0, got);
    }
    out += got;
    n -= got;
    pos_ += got;
    if (pos_ == length_) pos_ = 0;
  }
}

void MusicFile::read(unsigned char* out, std::size_t n) {
  const std::size_t samples = n / outFrame_ * static_cast<std::size_t>(channels_);
  switch (coding_) {
    case Coding::AsIs: return readRaw(out, n);
    case Coding::Widened24:
      // 24-bit samples widen in place to 32, from the last one back.
      readRaw(out, samples * 3);
      for (std::size_t i = samples; i-- > 0;) {
        unsigned char* to = out + i * 4;
        const unsigned char* from = out + i * 3;
        to[3] = from[2];
        to[2] = from[1];
        to[1] = from[0];
        to[0] = 0;
      }
      return;
    case Coding::ALaw:
    case Coding::MuLaw:
      readRaw(out, samples);
      for (std::size_t i = samples; i-- > 0;)
        qToLittleEndian(coding_ == Coding::ALaw ? fromALaw(out[i]) : fromMuLaw(out[i]), out + i * 2);
      return;
    case Coding::Narrowed64: {
      // Read a stretch at a time: the file's samples take twice the room.
      unsigned char wide[4096];
      for (std::size_t done = 0; done < samples;) {
        const std::size_t k = std::min(samples - done, sizeof wide / 8);
        readRaw(wide, k * 8);
        for (std::size_t i = 0; i < k; ++i) {
          const float narrow = static_cast<float>(qFromLittleEndian<double>(wide + i * 8));
          qToLittleEndian(narrow, out + (done + i) * 4);
        }
        done += k;
      }
      return;
    }
  }
}

}  // namespace media
