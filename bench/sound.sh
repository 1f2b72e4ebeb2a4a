#!/usr/bin/env bash
# The game's sounds through SDL2_mixer, SDL2's own audio and the game's own
# mix, in turn (bench/sound.cpp): the time to open the device, CPU while
# effects play over the music and of the music alone, peak memory; then one
# recording of each by SDL's disk driver, taken apart by bench/recording.py.
# Usage: bench/sound.sh   (TIMPA_BENCH_RUNS=<n> rounds, default 5)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
RUNS=${TIMPA_BENCH_RUNS:-5}
kinds=(own queue)
targets=(timpa_game_data timpa_bench_launch timpa_bench_sound_own timpa_bench_sound_queue)
if grep -q '^SDL2_MIXER_FOUND:INTERNAL=1' "$BUILD/CMakeCache.txt" 2>/dev/null || [ ! -f "$BUILD/CMakeCache.txt" ]; then
  kinds=(mixer "${kinds[@]}")
  targets+=(timpa_bench_sound_mixer)
fi
bench_build "${targets[@]}"
bench_scratch timpa-sound
echo "# load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# SDL's silent driver opens one device only, and SDL2's own audio needs
# two: every kind plays to the disk driver, into /dev/null, paced as a card.
for i in $(seq "$RUNS"); do
  for k in "${kinds[@]}"; do
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$B/timpa_bench_launch" "$B/timpa_bench_sound_$k" "$GAME" 3 2>/dev/null
  done
done
# SDL2's own audio plays its two voices on two devices, which the disk
# driver would write over each other into one file: no recording of it.
recorded=()
for k in "${kinds[@]}"; do [ "$k" = queue ] || recorded+=("$k"); done
for k in "${recorded[@]}"; do
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SCRATCH/$k.raw" "$B/timpa_bench_sound_$k" "$GAME" 1 >/dev/null 2>&1
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ ${#recorded[@]} -ge 2 ]; then
  echo "# recordings, ${recorded[0]} against ${recorded[1]}"
  python3 "$HERE/recording.py" "$GAME/fon.wav" "$SCRATCH/${recorded[0]}.raw" "$SCRATCH/${recorded[1]}.raw"
fi
