#!/usr/bin/env bash
# Installs what is missing, builds the tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build-test -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF
cd build-test
ctest --output-on-failure --timeout 300 -j2
