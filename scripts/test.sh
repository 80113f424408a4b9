#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer (the programs, the tests, the benchmarks and the fuzz targets, in one
# build with clang), runs every test, then a short fuzz smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
# One build serves the tests and the fuzz targets, so nothing is built twice; clang compiles it
# (the fuzz targets need it), its headers precompiled, lld links it, and line tables are all the
# debugging information the sanitizers' reports need. A build folder left by another compiler is
# made anew.
if [ -f build-test/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-test/CMakeCache.txt; then
  rm -rf build-test
fi
CC=clang CXX=clang++ bash scripts/build.sh build-test -DKESTRUNE_SANITIZE=ON -DKESTRUNE_FUZZ=ON -DKESTRUNE_PCH=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
status=0
(cd build-test && ctest --output-on-failure --timeout 300 -j2) || status=1
# A short fuzz smoke run on our seed corpus (the long runs are scripts/fuzz.sh with more seconds).
# It runs after the tests, so a finding never hides their outcome; a finding's input is kept in
# build-test/findings and printed below.
bash scripts/fuzz.sh --build build-test 5 || status=1
exit $status
