#!/usr/bin/env bash
# Checks that every C++ source is formatted with the project's .clang-format; lists the files that
# are not. Fix them with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2> build-format.log; then
  grep -oE '^[^: ]+\.(cpp|h):[0-9]+:' build-format.log | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f build-format.log
  exit 1
fi
rm -f build-format.log
