#!/usr/bin/env bash
# Runs the whole test suite several times over at twice as many tests at once as there
# are cores, with every core kept busy beside it, in both passes of ./test (the first
# build and the sanitizer build): a test that passes only on a quiet machine fails here.
# Not part of ./test; run ./test (without GWX_QUICK) first, so both build folders hold
# what they test. Installs stress-ng when it is missing (Debian).
# Usage: scripts/under-load.sh [repeats] [extra ctest arguments]
#        repeats: how many times each test runs (until it fails), 3 by default
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/sanitizer-env.sh

repeats=3
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  repeats=$1
  shift
fi
build=${GWX_BUILD_DIR:-build}
asan=${GWX_ASAN_BUILD_DIR:-build-asan}
for dir in "$build" "$asan"; do
  if [ ! -f "$dir/CTestTestfile.cmake" ]; then
    echo "$dir is not built: run ./test first" >&2
    exit 2
  fi
done
gwx_install_deps stress-ng

jobs=$(nproc)
load_pid=""
trap '[ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null; true' EXIT
# One busy worker per core for as long as the runs last.
stress-ng --cpu "$jobs" --quiet &
load_pid=$!

status=0
run() {
  local dir=$1 timeout=$2
  shift 2
  echo "== $dir: every test up to $repeats times, -j$((2 * jobs)), beside stress-ng --cpu $jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$((2 * jobs))" --timeout "$timeout" \
    --repeat until-fail:"$repeats" "$@" || status=1
}
run "$build" 300 "$@"
(
  gwx_sanitizer_env
  run "$asan" 600 "$@"
  exit $status
) || status=1
exit $status
