#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need, and any others named
# as arguments. Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  libgraphviz-dev libuchardet-dev
  googletest libgtest-dev
  fonts-noto-cjk xvfb xauth
  clang libclang-rt-14-dev lld clang-format
  universal-ctags
  chromium chromium-driver python3-selenium
  neovim
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
# Another apt-get or dpkg holding the package lock is waited for, up to ten minutes.
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
