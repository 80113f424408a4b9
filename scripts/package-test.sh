#!/usr/bin/env bash
# Builds the Debian package, checks it, installs it on this machine with apt-get and checks what a
# desktop user gets. Needs root or sudo rights; the package stays installed (remove it with
# `apt-get remove kestrune`).
#   - lintian on the package: no errors (warnings and notes are printed);
#   - in the package: the desktop entry (desktop-file-validate), the AppStream metadata and the
#     icon (appstreamcli validate-tree);
#   - installed: kestrune-report --version names this version, prints the sample project's tree,
#     draws a call graph and loads uchardet for "auto" only; kestrune --help, both manual pages, .vbp and .vbg files known as VB6 project types with
#     kestrune.desktop as their default application (xdg-mime), and two windows opened one after
#     the other both running.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh lintian desktop-file-utils appstream shared-mime-info xdg-utils \
  libfile-mimeinfo-perl man-db
bash scripts/package.sh
deb=$(ls build-package/kestrune_*.deb)
version=$(sed -nE 's/^project\(Kestrune VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

work=$(mktemp -d)
windows=()
cleanup() {
  for pid in "${windows[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # check DESCRIPTION COMMAND...: runs the command, says ok or FAILED
  if "${@:2}" > "$work/out" 2>&1; then
    echo "ok      $1"
  else
    echo "FAILED  $1"; sed 's/^/        /' "$work/out"; failures=$((failures + 1))
  fi
}
equals() { [ "$1" = "$2" ] || { echo "expected \"$2\", got \"$1\""; return 1; }; }

echo "== $deb"
dpkg-deb --field "$deb" Depends Recommends

echo "== lintian"
lintian --display-info "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian" || true
echo "lintian: $(grep -c '^E:' "$work/lintian" || true) errors, $(grep -c '^W:' "$work/lintian" || true) warnings, $(grep -c '^I:' "$work/lintian" || true) notes"
check "lintian finds no errors" sh -c "! grep -q '^E:' '$work/lintian'"

echo "== the package's files"
dpkg-deb -x "$deb" "$work/root"
check "desktop-file-validate kestrune.desktop" desktop-file-validate "$work/root/usr/share/applications/kestrune.desktop"
check "appstreamcli validate-tree (metadata, desktop entry, icon)" appstreamcli validate-tree --no-net "$work/root"

echo "== installed"
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --reinstall "./$deb" > "$work/apt" 2>&1 \
  || { cat "$work/apt"; exit 1; }
check "kestrune-report --version: $version" \
  equals "$(kestrune-report --version | cut -f2)" "$version"
check "kestrune-report --tree on the sample project" \
  equals "$(kestrune-report --tree samples/Demo/Demo.vbp | head -n 1 | cut -f2)" "Demo.vbp"
# The picture is drawn by Graphviz's plugins, loaded from its own folder once installed.
check "kestrune-report draws a call graph" \
  kestrune-report --graph frmMain.Form_Load --svg "$work/graph.svg" samples/Demo/Demo.vbp
# uchardet is loaded only when "auto" judges a file, and not for a run that reads code page 932.
check "kestrune-report loads uchardet for \"auto\" only" \
  sh -c 'LD_DEBUG=libs kestrune-report --encoding auto --tree samples/Demo/Demo.vbp 2>&1 >/dev/null | grep -q "calling init: .*libuchardet" &&
         ! LD_DEBUG=libs kestrune-report --tree samples/Demo/Demo.vbp 2>&1 >/dev/null | grep -q "calling init: .*libuchardet"'
check "kestrune --help without a display" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM kestrune --help
check "manual pages" man -w kestrune kestrune-report

# The desktop's view, as a fresh user sees it: no preferences of their own, the system's data.
mkdir -p "$work/home"
cp samples/Demo/Demo.vbp "$work/home/UPPER.VBP"
printf 'VBGROUP 5.0\r\n' > "$work/home/Group.vbg"
desktop() { env -i PATH="$PATH" HOME="$work/home" XDG_DATA_DIRS=/usr/local/share:/usr/share "$@"; }
for file in samples/Demo/Demo.vbp "$work/home/UPPER.VBP" "$work/home/Group.vbg"; do
  type=text/x-vb6-project
  [[ $file == *.vbg ]] && type=text/x-vb6-project-group
  check "xdg-mime: $(basename "$file") is $type" equals "$(desktop xdg-mime query filetype "$file")" "$type"
done
for type in text/x-vb6-project text/x-vb6-project-group; do
  check "xdg-mime: $type opens with kestrune.desktop" \
    equals "$(desktop xdg-mime query default "$type")" kestrune.desktop
done

# Each `kestrune FILE` is a process and a window of its own: a second one beside a running one.
for i in 1 2; do
  env -i PATH="$PATH" HOME="$work/home" QT_QPA_PLATFORM=offscreen kestrune samples/Demo/Demo.vbp \
    > "$work/window$i" 2>&1 &
  windows+=($!)
  sleep 2
done
check "a second kestrune FILE runs beside the first" kill -0 "${windows[@]}"

echo "== $failures failed"
[ "$failures" -eq 0 ]
