#!/usr/bin/env bash
# Installs what is missing, builds the program and opens the window on the bundled sample project.
# Without a display the program says so in one line and exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec build/src/app/kestrune samples/Demo/Demo.vbp
