#!/usr/bin/env bash
# Compiles kestrune.nsi with makensis against a stand-in payload: one small file for each file the
# installer takes from the zip's folder. It shows that the script compiles and names no file twice
# or wrongly, and that the installer asks for no elevation when it starts (its manifest says
# asInvoker); running the installer needs Windows or Wine (scripts/windows-build.sh try-installer).
# Exits 77 (skipped) without makensis.
#   check-installer.sh NSI VERSION WORK_FOLDER [ICON_TOOL SVG]
set -euo pipefail
nsi=$1 version=$2 work=$3 icon_tool=${4:-} svg=${5:-}
if ! command -v makensis > /dev/null; then
  echo "makensis not found (Debian's nsis): skipped"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/payload" "$work/out"
# The Payload macro's lines: !insertmacro ${DO} "FOLDER" "FILE"
sed -n 's/^ *!insertmacro \${DO} "\([^"]*\)" "\([^"]*\)"$/\1\/\2/p' "$nsi" | while IFS= read -r file; do
  file=${file#/}
  mkdir -p "$work/payload/$(dirname "$file")"
  echo "stand-in for $file" > "$work/payload/$file"
done
[ -f "$work/payload/kestrune.exe" ] || { echo "no kestrune.exe in the payload list of $nsi" >&2; exit 1; }
icon=()
if [ -n "$icon_tool" ]; then
  "$icon_tool" "$svg" "$work/kestrune.ico"
  icon=(-DICON="$work/kestrune.ico")
fi
makensis -V2 -WX -INPUTCHARSET UTF8 -DVERSION="$version" -DPAYLOAD="$work/payload" -DOUTDIR="$work/out" \
  "${icon[@]}" "$nsi"
setup=$work/out/kestrune-setup-$version.exe
[ "$(head -c 2 "$setup")" = "MZ" ] || { echo "$setup is not a Windows program" >&2; exit 1; }
# The manifest lies uncompressed among the installer's resources.
grep -aq '<requestedExecutionLevel level="asInvoker"' "$setup" \
  || { echo "$setup asks for elevation when it starts (its manifest does not say asInvoker)" >&2; exit 1; }
echo "$setup: $(stat -c %s "$setup") bytes"
