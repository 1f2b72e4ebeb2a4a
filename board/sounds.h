#pragma once
// The game's sounds. Effects start and return at once; the music loops.
namespace board {

void playTurnSound();
void playPairSound();    // read from the pack at each call
void playResultSound();  // read from the pack at each call
// Opens fon.wav and plays it in a loop; throws when it cannot be opened.
void startMusic();

}  // namespace board
