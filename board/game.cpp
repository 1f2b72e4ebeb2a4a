#include "board/game.h"

#include "media/error.h"

namespace board {

const media::Pack& pack() {
  if (!state.pack) throw media::Error("Библиотека ресурсов не открыта");
  return *state.pack;
}

}  // namespace board
