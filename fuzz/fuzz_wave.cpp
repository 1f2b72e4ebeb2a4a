// Sound bytes along every path the game gives them: a pack's WAVE entry,
// an effect played on SDL's silent device, and the music file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QBuffer>

#include "fuzz/common.h"
#include "media/audio.h"
#include "media/error.h"
#include "media/pack.h"
#include "media/wavecheck.h"

namespace {

// What the music stream reads: the image's header, its stretch of the
// file, zeros to its size.
QByteArray streamOf(const media::MusicImage& image, const QByteArray& file) {
  QByteArray out = image.head + file.mid(static_cast<qsizetype>(image.from), static_cast<qsizetype>(image.length));
  if (image.total > static_cast<std::uint64_t>(out.size()))
    out.append(QByteArray(static_cast<qsizetype>(image.total) - out.size(), '\0'));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No sound card is needed or wanted: the silent driver still decodes.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const QByteArray wave(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const bool riffWave = size >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";

  const std::filesystem::path packPath = fuzz::scratchDir() / "blq.dll";
  fuzz::writeFile(packPath, fuzz::storedZip({{"WAVE/rotate", bytes}}));
  const media::PackHandle pack = media::openPackFile(packPath.string());
  FUZZ_REQUIRE(pack);
  std::optional<QByteArray> fromPack;
  try {
    fromPack = media::findWAVE(*pack, "rotate");
  } catch (const media::Error&) {
  }
  FUZZ_REQUIRE(fromPack.has_value() == riffWave);
  if (fromPack) FUZZ_REQUIRE(*fromPack == wave);

  // The game only plays what findWAVE let through, but a damaged RIFF body
  // passes that check, and the effect must stay silent, not crash.
  media::audio().playEffect("rotate", wave);

  const std::filesystem::path musicPath = fuzz::scratchDir() / "fon.wav";
  fuzz::writeFile(musicPath, bytes);
  {
    QBuffer buffer;
    buffer.setData(wave);
    buffer.open(QIODevice::ReadOnly);
    const media::MusicImage image = media::musicImage(buffer);
    if (image.fault.empty()) {
      FUZZ_REQUIRE(image.from + image.length <= size);
      FUZZ_REQUIRE(image.total >= static_cast<std::uint64_t>(image.head.size()) + image.length);
      // A RIFF WAVE goes over rebuilt and whole; anything else unchanged.
      const QByteArray stream = streamOf(image, wave);
      FUZZ_REQUIRE(riffWave ? media::waveWhole(stream) : stream == wave);
    }
  }
  try {
    media::audio().openMusic(musicPath.string());
  } catch (const media::Error&) {
  }
  return 0;
}
