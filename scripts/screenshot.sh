#!/usr/bin/env bash
# Takes the README's pictures of the window (docs/*.png) with the sample
# project loaded, on a virtual display, so that they look the same on every machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/window.png samples/Demo/Demo.vbp
# The source pane with a find in progress.
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/source-pane.png samples/Demo/Demo.vbp --find saveitems
# The call-graph window, opened on a graph of 52 boxes (the order-entry sample's nightly batch,
# three levels down), and the list showing only the unused procedures, read as code with the
# reasons to review beside them.
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/call-graph.png samples/Orders/Orders.vbp --graph \
  --procedure modMain.RunNightlyBatch --graph-depth 3
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/unused.png samples/Demo/Demo.vbp --unused --calls code
# The places that name a module variable, below the source; the declarations nothing names, in the
# list and the tree; a member whose file is missing, in a copy of the sample without it.
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/references.png samples/Demo/Demo.vbp --references modMain.gAppName
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/unused-declarations.png samples/Orders/Orders.vbp --unused-declarations
missing=$(mktemp -d)
trap 'rm -rf "$missing"' EXIT
mkdir "$missing/受注" && cp -r samples/Demo/. "$missing/受注/" && rm "$missing/受注/modData.bas"
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/missing-member.png "$missing/受注/Demo.vbp" --select modData
# The window in English.
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/window-en.png samples/Demo/Demo.vbp --english
# One procedure's call tree under each reading of calls: the text rule also finds "Main" inside "frmMain".
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/calls-text.png samples/Demo/Demo.vbp --procedure frmMain.Form_Load
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/calls-code.png samples/Demo/Demo.vbp --procedure frmMain.Form_Load --calls code
# The overview of the project: its charts.
xvfb-run -a build/tests/app/kestrune_window_screenshot docs/overview.png samples/Demo/Demo.vbp --overview --calls code
echo "docs/window.png docs/source-pane.png docs/call-graph.png docs/unused.png docs/references.png" \
  "docs/unused-declarations.png docs/missing-member.png docs/window-en.png docs/calls-text.png docs/calls-code.png" \
  "docs/overview.png"
