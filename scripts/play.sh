#!/usr/bin/env bash
# Installs what is missing for the game alone, builds the game and its packs
# (no tests, no benchmarks), and starts it in its game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
scripts/build.sh play
cd build/game
exec ./timpa
