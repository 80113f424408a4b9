#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the core library and the targets, nothing else) and runs
# each for a given time on a copy of our seed corpus.
#   scripts/fuzz.sh [--build DIR] SECONDS [TARGET...]     (default: every target)
# --build DIR runs the targets of a build made with -DKESTRUNE_FUZZ=ON (the test command's) instead
# of building build-fuzz. Findings (crash-*, timeout-*, oom-*) are left in DIR/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
build=""
if [ "${1:-}" = "--build" ]; then build="$2"; shift 2; fi
seconds="${1:-10}"; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_project_reader fuzz_declaration_scanner fuzz_call_trees fuzz_settings fuzz_graph_layout
                                  fuzz_language_server)

if [ -z "$build" ]; then
  build=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_FUZZ=ON > /dev/null
  cmake --build "$build" -j2
fi

status=0
for target in "${targets[@]}"; do
  work="$build/corpus/$target"; findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  cp -n tests/fuzz/seeds/"$target"/* "$work"/ 2>/dev/null || true
  echo "== $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$build"/tests/fuzz/"$target" "$work" -max_total_time="$seconds" \
       -max_len=65536 -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1 \
       2> "$findings/log.txt"; then
    status=1
    tail -n 40 "$findings/log.txt"
    # The input that made it fail, kept beside the log and printed, so that a CI log alone is
    # enough to reproduce it (base64 -d > input; BUILD/tests/fuzz/TARGET input).
    for input in "$findings"/crash-* "$findings"/timeout-* "$findings"/oom-* "$findings"/leak-*; do
      [ -f "$input" ] || continue
      echo "== finding $input (base64):"
      base64 "$input" | head -c 200000
    done
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^Done' "$findings/log.txt" || true
done
exit $status
