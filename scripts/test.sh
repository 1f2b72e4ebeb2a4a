#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite: unit, scenario
# and end-to-end tests (the end-to-end ones start their own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh default
ctest --preset default -j"$(nproc)"
