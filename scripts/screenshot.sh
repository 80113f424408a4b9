#!/usr/bin/env bash
# Takes the README's picture of the window (docs/window.png) with the sample project loaded, on a
# virtual display, so that it looks the same on every machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/window.png samples/Demo/Demo.vbp
echo "docs/window.png"
