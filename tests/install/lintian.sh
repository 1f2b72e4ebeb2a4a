#!/usr/bin/env bash
# The Debian package as a packager checks it: lintian, its pedantic and
# experimental tags too, names nothing but the maintainer's address, a
# placeholder until the project has a home of its own.
# Usage: lintian.sh <build-dir> <cpack> <version>
source "$(dirname "$0")/lib.sh" "$1"
need lintian dpkg-deb dpkg-shlibdeps
deb=$(make_deb "$2" "$3")

# Lintian fails on the placeholder itself: what counts is what it says.
lintian -E --pedantic "$deb" >"$ROOT/lintian.log" 2>&1 || true
grep -E '^[EWIPXC]: ' "$ROOT/lintian.log" | sort -u >"$ROOT/tags"
placeholder='bogus-mail-host(-in-debian-changelog)? (Maintainer )?timpa@localhost'
grep -qE "^E: timpa: $placeholder" "$ROOT/tags" ||
  { cat "$ROOT/lintian.log" >&2; fail "lintian did not run, or the placeholder address is gone (then mend this test)"; }
others=$(grep -vE "^E: timpa: $placeholder( |$)" "$ROOT/tags" || true)
[ -z "$others" ] || fail "lintian: $others"
note "lintian: $(paste -sd ';' "$ROOT/tags")"
