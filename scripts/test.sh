#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then a short fuzz smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh build-test -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF
status=0
(cd build-test && ctest --output-on-failure --timeout 300 -j2) || status=1
# A short fuzz smoke run on our seed corpus (the long runs are scripts/fuzz.sh with more seconds).
# It runs after the tests, so a finding never hides their outcome; a finding's input is kept in
# build-fuzz/findings and printed below.
bash scripts/fuzz.sh 5 || status=1
exit $status
