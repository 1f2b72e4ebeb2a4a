#include "board/sounds.h"

#include "board/game.h"
#include "media/audio.h"
#include "media/error.h"
#include "media/files.h"
#include "ui/clock.h"

namespace board {
namespace {

// Once the board has closed the rest of the run goes unheard; a damaged
// sound came as no bytes and stays unheard too.
void play(const char* name, const QByteArray& wave) {
  if (!ui::runEnding() && !wave.isEmpty()) media::audio().playEffect(name, wave);
}

// A pack without the sound stays silent: an effect is never worth an error box.
void playFromPack(const char* name) {
  if (!state.pack) return;
  if (auto wave = media::findEffect(*state.pack, name)) play(name, *wave);
}

}  // namespace

void playTurnSound() { play("rotate", state.turnSound); }
void playPairSound() { playFromPack("strik"); }
void playResultSound() { playFromPack("kare"); }

void startMusic() {
  if (ui::runEnding()) return;
  const auto file = media::find("fon.WAV");
  if (!file) throw media::Error("Файл fon.wav не найден");
  media::audio().openMusic(file->string());
  media::audio().playMusic();
}

}  // namespace board
