#!/usr/bin/env bash
# One fuzzer, a fixed number of runs over its seeds and regression inputs;
# the exit status is non-zero on any finding. Usage:
#   smoke.sh <fuzzer> <fuzz source dir> <scratch dir> [runs]
set -euo pipefail
exe=$1 src=$2 work=$3 runs=${4:-2000}
target=$(basename "$exe")
dict=$src/dict/${target#fuzz_}.dict

# New inputs go to the first directory given, a scratch one, so the corpus
# in git only changes by hand.
rm -rf "$work"
mkdir -p "$work/new" "$work/artifacts"
args=(-runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048
      -artifact_prefix="$work/artifacts/" -print_final_stats=1)
[[ -f $dict ]] && args+=(-dict="$dict")
export SDL_AUDIODRIVER=dummy
exec "$exe" "${args[@]}" "$work/new" "$src/corpus/$target"
