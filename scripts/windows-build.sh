#!/usr/bin/env bash
# Builds and checks the Windows version of Kestrune on this Debian 12 machine:
#   deps        install the MinGW-w64 toolchain, Wine, Xvfb, xdotool, nsis, zip, and bison and flex
#               for Graphviz's grammars; add a deb-src entry
#   qt          cross-compile Qt 6 base from Debian's own source package, once, into the cache
#   graphviz    cross-compile Graphviz's layout libraries from Debian's source, once, into the cache
#   uchardet    cross-compile the encoding detector uchardet from Debian's source, once, into the cache
#   build       build Kestrune for x86_64-w64-mingw32 against that Qt, Graphviz and uchardet
#               (build-windows/)
#   test        run every test under Wine, the window tests on Qt's offscreen platform
#   compare     run kestrune-report under Wine on every corpus project and group (the tree and
#               procedure list, the cross reference under both readings, caller trees) and
#               compare the output with the Linux build's, byte for byte
#   bench       time --tree under Wine against the Linux build on every corpus project and a generated
#               one of 20,000 procedures (kestrune_load_bench --wine)
#   screenshot  start the window under Wine on Xvfb with the demo project: docs/window-windows.png
#   zip         pack build-windows/kestrune-windows-x64.zip
#   installer   compile build-windows/kestrune-setup-VERSION.exe from the zip's folder with makensis
#   try-installer  install it under Wine silently, check what it put where, run the installed
#               kestrune-report.exe, uninstall and check that nothing is left; then picture its
#               finish page and Qt's Japanese message box over the window run from the zip's
#               folder: docs/installer-windows.png, docs/qt-dialog-windows.png
# With no arguments every step runs in that order; a step that fails stops the script.
#
# The cache lives outside the work tree: KESTRUNE_WINDOWS_CACHE, by default
# ${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-windows. The first Qt build takes about an hour on two
# cores, Graphviz's about a minute; later runs reuse them. KESTRUNE_JOBS sets the compile jobs
# (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

cache=${KESTRUNE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-windows}
jobs=${KESTRUNE_JOBS:-2}
triplet=x86_64-w64-mingw32
qt_version=6.4.2
qt_prefix=$cache/qt$qt_version-$triplet
graphviz_version=2.42.2
graphviz_prefix=$cache/graphviz-$graphviz_version-$triplet
uchardet_version=0.0.7
uchardet_prefix=$cache/uchardet-$uchardet_version-$triplet
gtest_prefix=$cache/googletest-$triplet
build=$repo/build-windows
linux_build=${KESTRUNE_LINUX_BUILD:-$repo/build}
corpus=$repo/../shared/corpus
export WINEPREFIX=$cache/wine
export WINEDEBUG=-all

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

say() { printf '== %s\n' "$*"; }

InstallDeps() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  mingw-w64-tools wine wine64 xvfb xauth x11-utils xdotool imagemagick zip unzip dpkg-dev librsvg2-bin nsis
                  cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest fonts-noto-cjk
                  bison flex)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # apt-get source needs a deb-src entry; Debian 12 keeps its sources in deb822 form.
  local src_list=/etc/apt/sources.list.d/debian-src.sources
  local added_src=0
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    say "adding $src_list"
    $sudo tee "$src_list" > /dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    added_src=1
  fi
  # Another apt-get or dpkg holding the package lock is waited for, up to ten minutes.
  if [ ${#missing[@]} -gt 0 ] || [ $added_src = 1 ]; then
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Fetches a Debian source package (the version Debian ships, which for Qt is the host Qt's version)
# into the cache and prints the folder it unpacked to.
FetchSource() {
  local package=$1 version=$2
  mkdir -p "$cache/src"
  local dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$package-$version*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt-get source -qq "$package" >&2)
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$package-$version*" | head -n 1)
  fi
  [ -n "$dir" ] || { echo "no source of $package $version in $cache/src" >&2; return 1; }
  echo "$dir"
}

# Debian's source leaves out Wintab's headers (src/3rdparty/wintab, not free software), which the
# Windows platform plugin includes for drawing tablets. Without them the plugin is built without
# Wintab; pen input through Windows' own pointer messages stays.
LeaveOutWintab() {
  local plugins=$1/src/plugins/platforms
  [ -f "$plugins/.without-wintab" ] && return
  sed -i 's/^#if QT_CONFIG(tabletevent)$/#if 0 \/\/ no Wintab headers in this source/' "$plugins/windows/qwindowscontext.cpp"
  sed -i '/^#  include "qwindowstabletsupport.h"$/d' "$plugins/windows/qwindowspointerhandler.cpp"
  # The Direct2D plugin builds the same sources.
  sed -i '/qwindowstabletsupport\.cpp .*qwindowstabletsupport\.h$/d' \
    "$plugins/windows/CMakeLists.txt" "$plugins/direct2d/CMakeLists.txt"
  touch "$plugins/.without-wintab"
}

# Without Direct2D, Qt Gui leaves out the DirectWrite font database, but the Windows platform plugin
# asks only whether DirectWrite 3 is there before making one; it is made to ask about Direct2D too
# (the plugin then uses the GDI font database, which is Qt's default anyway).
LeaveOutDirect2d() {
  local integration=$1/src/plugins/platforms/windows/qwindowsintegration.cpp
  grep -q 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$integration" && return
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$integration"
}

BuildQt() {
  if [ -f "$qt_prefix/.complete" ]; then
    say "Qt $qt_version for $triplet: $qt_prefix (cached)"
    return
  fi
  local host_version
  host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
  case $host_version in
    $qt_version*) ;;
    *) echo "the host Qt tools are $host_version, not $qt_version" >&2; return 1 ;;
  esac
  local src
  src=$(FetchSource qt6-base "$qt_version")
  LeaveOutWintab "$src"
  LeaveOutDirect2d "$src"
  # A copy of the toolchain file goes with the Qt it built: Qt's installed toolchain refers to it.
  mkdir -p "$qt_prefix"
  cp cmake/mingw-w64-x86_64.cmake "$cache/mingw-w64-x86_64.cmake"
  local qt_build=$cache/qtbase-build
  say "configuring Qt base in $qt_build"
  # Only what Kestrune uses: Core, Gui, Widgets, Concurrent and Test, with Qt's own copies of the
  # third-party libraries (the MinGW sysroot has none). No ICU: Windows gets its code pages from
  # the system, which is what Kestrune's codec layer falls back to. Qt's bundled FreeType is what
  # the offscreen platform draws text with, so the window tests run headless under Wine; the
  # Direct2D platform plugin is never shipped, so it is not built.
  cmake -S "$src" -B "$qt_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_system_libpng=OFF -DFEATURE_system_harfbuzz=OFF \
    > "$cache/qtbase-configure.log" 2>&1 \
    || { tail -n 40 "$cache/qtbase-configure.log" >&2; return 1; }
  say "building Qt base with $jobs jobs (log: $cache/qtbase-build.log)"
  cmake --build "$qt_build" --parallel "$jobs" > "$cache/qtbase-build.log" 2>&1 \
    || { tail -n 40 "$cache/qtbase-build.log" >&2; return 1; }
  cmake --install "$qt_build" > "$cache/qtbase-install.log" 2>&1
  touch "$qt_prefix/.complete"
  say "Qt $qt_version for $triplet installed in $qt_prefix"
}

# Configures, builds and installs a CMake project for Windows into the cache, once: NAME PREFIX
# SOURCE [CMAKE OPTIONS...]. Its log is the cache's NAME.log; PREFIX/.complete marks it done.
BuildIntoCache() {
  local name=$1 prefix=$2 source=$3
  shift 3
  local log=$cache/$name.log work=$cache/$name-build
  say "building $name for $triplet (log: $log)"
  rm -rf "$work"
  { cmake -S "$source" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
    && cmake --build "$work" --parallel "$jobs" \
    && cmake --install "$work"; } > "$log" 2>&1 \
    || { tail -n 40 "$log" >&2; return 1; }
  touch "$prefix/.complete"
  say "$name for $triplet installed in $prefix"
}

# Graphviz's headers declare everything as imported from its DLLs on Windows; the Windows build
# links Graphviz statically, so its declarations become plain extern ones and its plugins export
# nothing.
MakeGraphvizHeadersStatic() {
  local src=$1
  [ -f "$src/.static-headers" ] && return
  { grep -rlZ '__declspec(dll' "$src/lib" "$src/plugin/core" "$src/plugin/dot_layout" || true; } \
    | xargs -0 -r sed -i -e 's/__declspec(dllimport)/extern/g' -e 's/__declspec(dllexport)//g'
  touch "$src/.static-headers"
}

# Graphviz's layout libraries with the dot layout and the core renderers as static plugin
# libraries (packaging/windows/graphviz/CMakeLists.txt), linked into the programs.
BuildGraphviz() {
  [ -f "$graphviz_prefix/.complete" ] && { say "Graphviz $graphviz_version: $graphviz_prefix (cached)"; return; }
  local src
  src=$(FetchSource graphviz "$graphviz_version")
  MakeGraphvizHeadersStatic "$src"
  BuildIntoCache graphviz "$graphviz_prefix" packaging/windows/graphviz -DGRAPHVIZ_SOURCE="$src"
}

# uchardet, which "auto" asks first which encoding a file is in, from Debian's source as a static
# library: configure finds it in the target's roots.
BuildUchardet() {
  [ -f "$uchardet_prefix/.complete" ] && { say "uchardet $uchardet_version: $uchardet_prefix (cached)"; return; }
  local src
  src=$(FetchSource uchardet "$uchardet_version")
  BuildIntoCache uchardet "$uchardet_prefix" "$src" -DBUILD_SHARED_LIBS=OFF -DBUILD_BINARY=OFF
}

# GoogleTest for the core tests, from Debian's googletest sources, built with the same toolchain.
BuildGoogleTest() {
  [ -f "$gtest_prefix/.complete" ] && return
  BuildIntoCache googletest "$gtest_prefix" /usr/src/googletest -DBUILD_GMOCK=OFF
}

# The folders whose DLLs the programs need: Qt's and the MinGW runtime's.
RuntimeFolders() {
  echo "$qt_prefix/bin"
  dirname "$("$triplet-g++-posix" -print-file-name=libstdc++-6.dll)"
  dirname "$("$triplet-g++-posix" -print-file-name=libwinpthread-1.dll)"
}

# Wine finds the DLLs through WINEPATH, written as Windows paths (Wine shows / as drive Z:).
SetWinePath() {
  local folders=()
  while read -r folder; do folders+=("Z:${folder//\//\\}"); done < <(RuntimeFolders)
  WINEPATH=$(IFS=';'; echo "${folders[*]}")
  export WINEPATH
  # Wine reads the command line and the file names in the locale's encoding.
  export LC_ALL=C.UTF-8
  if [ ! -d "$WINEPREFIX" ]; then
    say "creating the Wine prefix $WINEPREFIX"
    wineboot --init > /dev/null 2>&1 || true
    wineserver --wait || true
  fi
}

# kestrune-icon, which draws the executables' icon, runs on this machine: the Linux build makes it.
BuildHostIconTool() {
  if [ ! -f "$linux_build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  fi
  cmake --build "$linux_build" --target kestrune-icon > /dev/null
}

# Qt's own translations, the same files on every system, where the cross-built Qt looks for them:
# the tests run against this Qt find them there, as the programs in the zip find theirs through
# qt.conf.
InstallQtTranslations() {
  mkdir -p "$qt_prefix/translations"
  cp /usr/share/qt6/translations/qtbase_ja.qm /usr/share/qt6/translations/qtbase_en.qm "$qt_prefix/translations/"
}

BuildKestrune() {
  BuildGoogleTest
  InstallQtTranslations
  BuildHostIconTool
  SetWinePath
  say "building Kestrune for $triplet in $build"
  mkdir -p "$build"
  # Qt's toolchain file adds the Qt prefix to the search roots and hands on to ours.
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_FIND_ROOT_PATH="$gtest_prefix;$graphviz_prefix;$uchardet_prefix" -DKESTRUNE_HOST_ICON_TOOL="$linux_build/kestrune-icon" \
    -DKESTRUNE_SVG_ICONS=OFF -DKESTRUNE_GRAPHVIZ=ON -DKESTRUNE_BUILD_BENCH=OFF \
    > "$build/configure.log" 2>&1 \
    || { tail -n 40 "$build/configure.log" >&2; return 1; }
  cmake --build "$build" --parallel "$jobs"
}

# A virtual display for Wine's windows; stopped when the script ends.
StartDisplay() {
  [ -n "${xvfb_pid:-}" ] && return
  Xvfb :97 -screen 0 1280x900x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2> /dev/null || true' EXIT
  export DISPLAY=:97
  sleep 2
}

# Fonts for the offscreen platform, which on Windows reads the font files of one folder: the "fonts"
# folder of the Qt libraries (Wine hands a program no QT_ variables, so QT_QPA_FONTDIR cannot say).
InstallTestFonts() {
  mkdir -p "$qt_prefix/lib/fonts"
  ln -sf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    "$qt_prefix/lib/fonts/"
}

# Wine hands a Windows program no QT_ variables of this system's environment, but it does give it
# those of the user's environment in its registry: set there for the tests' run only, so that the
# window tests run offscreen and Qt writes its messages (Qt Test's among them) to standard error.
SetTestEnvironment() {
  wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f > /dev/null
  wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f > /dev/null
}
ClearTestEnvironment() {
  wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f > /dev/null 2>&1 || true
  wine reg delete 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /f > /dev/null 2>&1 || true
  wineserver -w
}

RunTests() {
  SetWinePath
  InstallTestFonts
  SetTestEnvironment
  say "running every test under Wine (the window tests offscreen)"
  local status=0
  ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$jobs" || status=$?
  ClearTestEnvironment
  return $status
}

BuildLinux() {
  if [ ! -x "$linux_build/src/cli/kestrune-report" ]; then
    bash scripts/build.sh "$linux_build"
  fi
}

# What is compared: each prints no path of this machine, so Wine's drive letters do not show.
compare_options=("--tree --procs" "--xref" "--xref --calls code" "--tree --mode rev --calls code --depth 3")

CompareWithLinux() {
  BuildLinux
  SetWinePath
  [ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; return 1; }
  local out=$build/compare
  rm -rf "$out"
  mkdir -p "$out"
  local count=0 differ=0 project name options index
  while IFS= read -r -d '' project; do
    for index in "${!compare_options[@]}"; do
      read -r -a options <<< "${compare_options[$index]}"
      name=$(printf '%s' "${project#"$corpus"/}" | tr '/' '_').$index
      "$linux_build/src/cli/kestrune-report" "${options[@]}" "$project" > "$out/$name.linux" 2> /dev/null || true
      wine "$build/src/cli/kestrune-report.exe" "${options[@]}" "$project" > "$out/$name.windows" 2> /dev/null || true
      count=$((count + 1))
      if cmp -s "$out/$name.linux" "$out/$name.windows"; then
        printf '  same  %10d bytes  %s %s\n' "$(stat -c %s "$out/$name.linux")" "${options[*]}" "${project#"$corpus"/}"
        rm -f "$out/$name.linux" "$out/$name.windows"
      else
        differ=$((differ + 1))
        printf '  DIFFERENT  %s %s\n' "${options[*]}" "${project#"$corpus"/}"
        cmp "$out/$name.linux" "$out/$name.windows" || true
      fi
    done
  done < <(find "$corpus" \( -iname '*.vbp' -o -iname '*.vbg' \) -print0 | sort -z)
  say "$((count - differ)) of $count outputs on the corpus projects and groups are the same on Windows as on Linux"
  [ "$differ" = 0 ]
}

BenchUnderWine() {
  BuildLinux
  cmake --build "$linux_build" --target kestrune_load_bench > /dev/null
  SetWinePath
  "$linux_build/bench/load/kestrune_load_bench" --rounds "${KESTRUNE_BENCH_ROUNDS:-5}" \
    --wine "$build/src/cli/kestrune-report.exe"
}

TakeScreenshot() {
  SetWinePath
  local picture=$repo/docs/window-windows.png
  StartDisplay
  say "starting the window under Wine on Xvfb $DISPLAY"
  wine "$build/src/app/kestrune.exe" "$repo/samples/Demo/Demo.vbp" > /dev/null 2>&1 &
  local window=$!
  # The caption names the project once it has loaded.
  local id="" tries=0
  while [ -z "$id" ] && [ $tries -lt 120 ]; do
    sleep 1
    tries=$((tries + 1))
    id=$(xwininfo -root -tree 2> /dev/null | awk '/Demo\.vbp"/ { print $1; exit }')
  done
  if [ -n "$id" ]; then
    sleep 3
    import -window "$id" "$picture"
    say "$picture"
  else
    echo "the window did not show the demo project within two minutes" >&2
  fi
  kill "$window" 2> /dev/null || true
  wineserver -k 2> /dev/null || true
  [ -n "$id" ]
}

PackZip() {
  local stage=$build/kestrune-windows-x64
  rm -rf "$stage" "$build/kestrune-windows-x64.zip"
  mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
  cp "$build/src/app/kestrune.exe" "$build/src/cli/kestrune-report.exe" README.md "$stage/"
  # Qt's own dialogs in Japanese: its translations are the same files on every system, so Debian's
  # (qt6-translations-l10n) are shipped, found through qt.conf.
  cp packaging/windows/qt.conf "$stage/"
  cp /usr/share/qt6/translations/qtbase_ja.qm /usr/share/qt6/translations/qtbase_en.qm "$stage/translations/"
  for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Concurrent; do
    cp "$qt_prefix/bin/$dll.dll" "$stage/"
  done
  cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$("$triplet-g++-posix" -print-file-name=$dll)" "$stage/"
  done
  # The licence of Kestrune and those of every library shipped, from the copyright files of the
  # Debian packages they were built from or come in.
  cp LICENSE "$stage/LICENSE.txt"
  # The manual the Help menu opens: the window's document and its pictures.
  mkdir -p "$stage/manual"
  cp docs/window.md $(grep -o '([a-z0-9-]*\.png)' docs/window.md | tr -d '()' | sort -u | sed 's#^#docs/#') "$stage/manual/"
  cmake -DOUTPUT="$stage/THIRD-PARTY-NOTICES.txt" \
    -DPACKAGES="libqt6core6=Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Concurrent.dll qwindows.dll qwindowsvistastyle.dll (built from the source of qt6-base);qt6-translations-l10n=qtbase_ja.qm qtbase_en.qm;libgvc6=Graphviz's layout libraries, linked in (built from the source of graphviz);libuchardet0=uchardet, linked in (built from the source of uchardet);gcc-mingw-w64-x86-64-posix-runtime=libstdc++-6.dll libgcc_s_seh-1.dll;mingw-w64-x86-64-dev=libwinpthread-1.dll" \
    -P cmake/ThirdPartyNotices.cmake
  # Debug symbols are left out: the run-time DLLs as MinGW ships them are mostly symbols
  # (libstdc++-6.dll is 23.7 MB unstripped).
  "$triplet-strip" --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/platforms/*.dll "$stage"/styles/*.dll
  (cd "$build" && zip -qr kestrune-windows-x64.zip kestrune-windows-x64)
  say "$build/kestrune-windows-x64.zip: $(unzip -Z1 "$build/kestrune-windows-x64.zip" | grep -vc '/$') files"
}

# The installer installs what the zip holds (the Payload list of packaging/windows/kestrune.nsi,
# checked against the zip's folder first) and carries the version of the build.
PackInstaller() {
  local stage=$build/kestrune-windows-x64
  [ -d "$stage" ] || { echo "no $stage: run the zip step first" >&2; return 1; }
  local nsi=$repo/packaging/windows/kestrune.nsi
  local listed packed
  listed=$(sed -n 's/^ *!insertmacro \${DO} "\([^"]*\)" "\([^"]*\)"$/\1\/\2/p' "$nsi" | sed 's#^/##' | sort)
  packed=$(cd "$stage" && find . -type f | sed 's#^\./##' | sort)
  if [ "$listed" != "$packed" ]; then
    echo "the installer's file list differs from the zip's folder:" >&2
    diff <(echo "$listed") <(echo "$packed") >&2 || true
    return 1
  fi
  local version icon=()
  version=$(sed -n 's/^project(Kestrune VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
  [ -f "$build/generated/kestrune.ico" ] && icon=(-DICON="$build/generated/kestrune.ico")
  rm -f "$build"/kestrune-setup-*.exe
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPAYLOAD="$stage" -DOUTDIR="$build" "${icon[@]}" "$nsi"
  say "$build/kestrune-setup-$version.exe: $(stat -c %s "$build/kestrune-setup-$version.exe") bytes"
}

# This machine's form of a Windows path under Wine.
UnixName() { winepath -u "$1" 2> /dev/null | tr -d '\r'; }

# What the installer may leave behind: the files under the prefix's drive C (the temporary folders
# aside) and the registry keys it writes.
InstallerTraces() {
  find "$WINEPREFIX/drive_c" -path '*/Temp' -prune -o -path '*/temp' -prune -o -print | sort
  local key
  for key in 'HKCU\Software\Classes' 'HKCU\Software\Kestrune' \
             'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    wine reg query "$key" /s 2> /dev/null | tr -d '\r' || true
  done
}

# Checks one registry value the installer writes; fails with what is missing.
ExpectRegistry() {
  local key=$1 value=$2
  if [ "$value" = "" ]; then
    wine reg query "$key" /ve > /dev/null 2>&1 || { echo "missing after install: $key (default)" >&2; return 1; }
  else
    wine reg query "$key" /v "$value" > /dev/null 2>&1 || { echo "missing after install: $key $value" >&2; return 1; }
  fi
}

TryInstaller() {
  local version setup
  version=$(sed -n 's/^project(Kestrune VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
  setup=$build/kestrune-setup-$version.exe
  [ -f "$setup" ] || { echo "no $setup: run the installer step first" >&2; return 1; }
  SetWinePath
  # The installed programs must run on what the installer put beside them alone.
  unset WINEPATH
  wineserver -k 2> /dev/null || true
  local before=$build/installer-before.txt after=$build/installer-after.txt
  InstallerTraces > "$before"
  say "installing $setup under Wine, silently, for the current user"
  wine "$setup" /S
  wineserver -w
  local folder
  folder=$(wine reg query 'HKCU\Software\Kestrune' /v InstallDir 2> /dev/null | tr -d '\r' |
           sed -n 's/^ *InstallDir *REG_SZ *//p')
  [ -n "$folder" ] || { echo "the installer wrote no InstallDir" >&2; return 1; }
  local unix_folder
  unix_folder=$(UnixName "$folder")
  say "installed in $folder"
  local file missing=0
  while IFS= read -r file; do
    [ -f "$unix_folder/$file" ] || { echo "missing after install: $file" >&2; missing=1; }
  done < <(sed -n 's/^ *!insertmacro \${DO} "\([^"]*\)" "\([^"]*\)"$/\1\/\2/p' packaging/windows/kestrune.nsi | sed 's#^/##'; echo uninstall.exe)
  local start_menu
  start_menu=$(UnixName "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')\Microsoft\Windows\Start Menu\Programs")
  [ -f "$start_menu/Kestrune.lnk" ] || { echo "missing after install: the Start-menu entry" >&2; missing=1; }
  ExpectRegistry 'HKCU\Software\Classes\Kestrune.Project\shell\open\command' "" || missing=1
  ExpectRegistry 'HKCU\Software\Classes\Kestrune.ProjectGroup\shell\open\command' "" || missing=1
  ExpectRegistry 'HKCU\Software\Classes\.vbp\OpenWithProgids' Kestrune.Project || missing=1
  ExpectRegistry 'HKCU\Software\Classes\.vbg\OpenWithProgids' Kestrune.ProjectGroup || missing=1
  ExpectRegistry 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune' UninstallString || missing=1
  [ $missing = 0 ] || return 1
  say "the installed kestrune-report.exe on the demo project"
  wine "$unix_folder/kestrune-report.exe" --tree "$repo/samples/Demo/Demo.vbp" > "$build/installed-tree.txt"
  BuildLinux
  "$linux_build/src/cli/kestrune-report" --tree "$repo/samples/Demo/Demo.vbp" > "$build/linux-tree.txt"
  cmp "$build/linux-tree.txt" "$build/installed-tree.txt" || { echo "the installed program writes another tree" >&2; return 1; }
  say "uninstalling, silently"
  wine "$unix_folder/uninstall.exe" /S
  wineserver -w
  # The uninstaller runs from a copy of itself in the temporary folder and ends after it has gone.
  local tries=0
  while [ -e "$unix_folder" ] && [ $tries -lt 30 ]; do sleep 1; tries=$((tries + 1)); done
  InstallerTraces > "$after"
  if ! diff "$before" "$after" > "$build/installer-left.txt"; then
    echo "the uninstaller left something behind:" >&2
    cat "$build/installer-left.txt" >&2
    return 1
  fi
  say "installed, ran and uninstalled without a trace"
  PictureInstaller "$setup"
  PictureQtDialog
}

# The installer in Japanese, clicked through to its finish page, pictured, then removed again.
PictureInstaller() {
  local setup=$1 picture=$repo/docs/installer-windows.png
  StartDisplay
  LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 wine "$setup" > /dev/null 2>&1 &
  local window="" tries=0
  while [ -z "$window" ] && [ $tries -lt 60 ]; do
    sleep 1
    tries=$((tries + 1))
    window=$(xdotool search --name 'Kestrune' 2> /dev/null | head -n 1 || true)
  done
  [ -n "$window" ] || { echo "the installer showed no window" >&2; return 1; }
  # Welcome, install mode, folder: the default answer of each, then the files are copied.
  local page
  for page in 1 2 3; do
    sleep 3
    xdotool key --window "$window" Return
  done
  sleep 8
  import -window "$window" "$picture"
  wineserver -k 2> /dev/null || true
  local folder
  folder=$(wine reg query 'HKCU\Software\Kestrune' /v InstallDir 2> /dev/null | tr -d '\r' |
           sed -n 's/^ *InstallDir *REG_SZ *//p')
  if [ -n "$folder" ]; then
    wine "$(UnixName "$folder")/uninstall.exe" /S
    wineserver -w
  fi
  say "$picture"
}

# Qt's own message box in Japanese over the window, run from a copy of the zip's folder, so that
# Qt finds its translations through the qt.conf shipped there.
PictureQtDialog() {
  local stage=$build/kestrune-windows-x64 copy=$build/picture-qt-dialog picture=$repo/docs/qt-dialog-windows.png
  rm -rf "$copy"
  cp -r "$stage" "$copy"
  cp "$build/tests/app/kestrune_window_screenshot.exe" "$copy/"
  cp "$qt_prefix/bin/Qt6Test.dll" "$copy/"
  StartDisplay
  wine "$copy/kestrune_window_screenshot.exe" "$picture" "$repo/samples/Demo/Demo.vbp" --qt-dialog
  wineserver -k 2> /dev/null || true
  # The screen's empty margin around the window goes.
  convert "$picture" -trim +repage "$picture"
  rm -rf "$copy"
  say "$picture"
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(deps qt graphviz uchardet build test compare bench screenshot zip installer try-installer)
for step in "${steps[@]}"; do
  case $step in
    deps) InstallDeps ;;
    qt) BuildQt ;;
    graphviz) BuildGraphviz ;;
    uchardet) BuildUchardet ;;
    build) BuildKestrune ;;
    test) RunTests ;;
    compare) CompareWithLinux ;;
    bench) BenchUnderWine ;;
    screenshot) TakeScreenshot ;;
    zip) PackZip ;;
    installer) PackInstaller ;;
    try-installer) TryInstaller ;;
    *) echo "unknown step: $step" >&2; exit 2 ;;
  esac
done
