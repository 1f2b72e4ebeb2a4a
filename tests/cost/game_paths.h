#pragma once
// The paths of a whole game, run as the program entry runs it, on the
// virtual clock and with the recording audio: nothing waits for real time,
// so every run does the same work.
namespace cost {

// The process from its start to the board's first frame, in two sections:
// "startup_app" up to the board being made, "first_frame" from there.
int startUp(int& argc, char** argv);
// From the board being made to the end of the preview, when the tiles
// first take presses: "start_sequence".
int startSequence(int& argc, char** argv);
// Two tiles of different pictures pressed once the preview is over, until
// both are face down again: "turn".
int oneTurn(int& argc, char** argv);
// Every pair found; from the result window's call to its first frame: "result".
int resultWindow(int& argc, char** argv);

}  // namespace cost
