#pragma once
// The game's sounds. Effects start and return at once; the music loops.
namespace board {

void zvuk();       // a tile turning
void zvukstrik();  // a found pair, read from the pack at each call
void zvukkare();   // the result window, read from the pack at each call
// Opens fon.wav and plays it in a loop; throws when it cannot be opened.
void fon();

}  // namespace board
