#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [preset] (default, play or asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
cmake --preset "$preset" -G Ninja >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
