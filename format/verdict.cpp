/*
 * Judges one pack entry and puts what is wrong into one of the three texts of a Verdict, so a
 * Verdict with all three empty means no fault was found. judge picks the check by the entry's
 * content, and densityOf names the set whose sizes a picture is held to. A bitmap goes on to
 * judgeBitmap, which finds its window by the entry's name.
 */
#include "format/verdict.h"

#include "format/bitmap.h"
#include "format/jpeg.h"
#include "format/wave.h"

namespace format {

namespace {

std::string sizeText(QSize size) { return std::to_string(size.width()) + "×" + std::to_string(size.height()); }

Verdict judgeBitmap(const Entry& entry, const QByteArray& bytes) {
  const Density density = densityOf(entry);
  for (const Window window : {Window::Board, Window::Result}) {
    if (backgroundEntry(window, density).name != entry.name) continue;
    const QSize frame = backgroundSize(window, density);
    try {
      decodeBitmap(bytes, frame);
    } catch (const BitmapError& e) {
      if (e.cause() == BitmapError::Cause::TooLarge)
        return {"картинка слишком велика: больше " + std::to_string(kMaxPictureSide) + " точек по стороне", {}, {}};
      return {"картинка повреждена", {}, {}};
    }
    // Read only once decodeBitmap has accepted the bytes: the handler above does not cover this
    // call.
    const QSize size = bitmapSize(bytes);
    // The game cuts a larger one to its frame; a dense one short of it is
    // not shown, the plain one is.
    if (density != kStandard && size.boundedTo(frame) != frame)
      return {{}, {}, "размером " + sizeText(size) + ", меньше " + sizeText(frame) + ": игра покажет вместо него " +
                          backgroundEntry(window, kStandard).name};
    // A dense picture gets here only if it covers the frame both ways: for a 1600×1200 frame,
    // 1700×1200 is reported here, 1700×1100 by the check before.
    if (size != frame) return {{}, {}, "размером " + sizeText(size) + ", а окно игры " + sizeText(frame)};
    return {};
  }
  return {};
}

}  // namespace

Density densityOf(const Entry& entry) {
  const std::size_t at = entry.name.rfind('@');
  if (at == std::string::npos || entry.name.back() != 'x') return kStandard;
  // For "R001@2x" `at` is 4 and "2x" is compared; a scale not in kDensities falls back to the
  // standard set.
  for (const Density density : kDensities)
    if (entry.name.substr(at + 1) == std::to_string(density.scale) + "x") return density;
  return kStandard;
}

Verdict judge(const Entry& entry, const QByteArray& bytes) {
  switch (contentOf(entry)) {
    case Content::Jpeg:
      try {
        decodeJpeg(bytes, tileSize(densityOf(entry)), kPackJpeg);
        return {};
      } catch (const JpegError& e) {
        return {e.reason(), {}, {}};
      }
    case Content::Bitmap: return judgeBitmap(entry, bytes);
    case Content::Wave: break;
  }
  // Has to come first: effectFault would call such bytes cut short, which is silence and not a
  // refusal.
  if (!isRiffWave(bytes)) return {"не звук RIFF WAVE", {}, {}};
  return {{}, effectFault(bytes), {}};
}

}  // namespace format
