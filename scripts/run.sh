#!/usr/bin/env bash
# Installs what is missing, builds the program and opens the window on the bundled sample project.
# Without a display the program says so in one line and exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the two programs: the tests and benchmarks are built by scripts/test.sh, when asked for.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target kestrune kestrune-report
exec build/src/app/kestrune samples/Demo/Demo.vbp
