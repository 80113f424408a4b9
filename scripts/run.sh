#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the bundled sample project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec build/src/cli/kestrune-report --tree samples/Demo/Demo.vbp
