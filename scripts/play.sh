#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in its game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh default
cd build/game
exec ./timpa
