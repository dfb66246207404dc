#!/usr/bin/env bash
# Checks the layout of the C++ sources against .clang-format with clang-format-14 (the
# version Debian bookworm ships; another version lays some lines out differently).
# The files checked are every .cpp and .h file of the work tree that git tracks or would
# track (untracked files that no .gitignore excludes), so a clean checkout is checked whole
# and a work tree with its changes as they stand.
# Usage: scripts/format.sh          lists the files that differ; exits 1 if there are any
#        scripts/format.sh --fix    rewrites those files in place
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
  --fix) fix=1 ;;
  "") ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "format check skipped: $format is not installed" >&2
  exit 0
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'; }
else
  list() { find src tests sim fuzz bench cmake -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null; }
fi

if [ "$fix" = 1 ]; then
  list | xargs -0 -r -P "$(nproc)" -n 16 sh -c 'for f; do [ -f "$f" ] && "$0" -i "$f"; done; true' "$format"
  exit 0
fi

# One line per file whose formatted text differs from what is on disk.
bad=$(list | xargs -0 -r -P "$(nproc)" -n 16 sh -c \
  'for f; do [ -f "$f" ] && ! "$0" "$f" | cmp -s - "$f" && echo "$f"; done; true' "$format" | sort)
if [ -n "$bad" ]; then
  echo "not laid out as .clang-format asks ($format); scripts/format.sh --fix rewrites them:" >&2
  sed 's/^/  /' <<<"$bad" >&2
  exit 1
fi
