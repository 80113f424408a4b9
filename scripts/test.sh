#!/usr/bin/env bash
# Installs what is missing, builds the tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# runs a short fuzz smoke run, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build-test -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF
# A short fuzz smoke run on our seed corpus (the long runs are scripts/fuzz.sh with more seconds).
bash scripts/fuzz.sh 5
cd build-test
ctest --output-on-failure --timeout 300 -j2
