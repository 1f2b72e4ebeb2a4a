#include "board/sounds.h"

#include "board/game.h"
#include "media/audio.h"
#include "media/error.h"
#include "media/files.h"

namespace board {
namespace {

// A pack without the sound stays silent: an effect is never worth an error box.
void playFromPack(const char* name) {
  if (!state.pack || state.closed) return;
  if (auto wave = media::findWAVE(*state.pack, name)) media::audio().playEffect(name, *wave);
}

}  // namespace

void zvuk() {
  if (!state.closed) media::audio().playEffect("rotate", state.rotatesound);
}
void zvukstrik() { playFromPack("strik"); }
void zvukkare() { playFromPack("kare"); }

void fon() {
  if (state.closed) return;
  const auto file = media::find("fon.WAV");
  if (!file) throw media::Error("Файл fon.wav не найден");
  media::audio().openMusic(file->string());
  media::audio().playMusic();
}

}  // namespace board
