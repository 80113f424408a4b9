#!/usr/bin/env bash
# Builds and checks the Windows version of Kestrune on this Debian 12 machine:
#   deps        install the MinGW-w64 toolchain, Wine, Xvfb, xdotool, nsis, zip, osslsigncode,
#               openssl, and bison and flex for Graphviz's grammars; fetch the Debian sources of Qt,
#               Graphviz and uchardet into the cache (with a deb-src entry added for that and taken
#               out again)
#   qt          cross-compile Qt 6 base from Debian's own source package, once, into the cache
#   graphviz    cross-compile Graphviz's layout libraries from Debian's source, once, into the cache
#   uchardet    cross-compile the encoding detector uchardet from Debian's source, once, into the cache
#   build       build Kestrune for x86_64-w64-mingw32 against that Qt, Graphviz and uchardet
#               (build-windows/); check that the three programs are marked for Windows 10 and later
#               and carry their manifests
#   test        run every test under Wine, the window tests on Qt's offscreen platform
#   compare     run kestrune-report under Wine on every corpus project and group (the tree and
#               procedure list, the cross reference under both readings, caller trees) and
#               compare the output with the Linux build's (its kestrune-report alone), byte for byte
#   bench       time --tree under Wine against the Linux build on every corpus project and a generated
#               one of 20,000 procedures (kestrune_load_bench --wine)
#   screenshot  start the window under Wine on Xvfb with the demo project: docs/window-windows.png
#   zip         pack build-windows/kestrune-windows-x64.zip, the portable form; check that its
#               programs keep their settings beside them while its marker portable.txt is there
#   installer   compile build-windows/kestrune-setup-VERSION.exe from the zip's folder with makensis
#   sign-check  sign copies of the programs, an installer and its uninstaller with a throwaway
#               certificate and verify each signature against it (osslsigncode)
#   try-installer  in a new Wine prefix: install silently for the current user and for all users,
#               check what went where, run the installed programs (also through PATH from cmd, and
#               kestrune-lsp.exe over its standard input), uninstall and check that the prefix is
#               as it was; check that an older Windows is refused; then picture the finish page and
#               Qt's Japanese message box over the window run from the zip's folder:
#               docs/installer-windows.png, docs/qt-dialog-windows.png
# With no arguments every step runs in that order; a step that fails stops the script.
#
# The cache lives outside the work tree: KESTRUNE_WINDOWS_CACHE, by default
# ${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-windows. The first Qt build takes about half an hour to an
# hour on two cores, Graphviz's about a minute; later runs reuse them. KESTRUNE_JOBS sets the compile
# jobs (default 2). With KESTRUNE_SIGN_CERT and KESTRUNE_SIGN_KEY (and KESTRUNE_SIGN_PASSWORD_FILE,
# KESTRUNE_SIGN_TIMESTAMP: packaging/windows/sign.sh) the zip step signs the programs and the
# installer step the uninstaller and the installer.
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
# Wine's menu builder would turn the Start-menu entries the installer makes into desktop entries and
# icons in this machine's home folder.
export WINEDLLOVERRIDES=winemenubuilder.exe=d

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

say() { printf '== %s\n' "$*"; }

# What the script started or added and must not leave behind, however it ends.
CleanUp() {
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2> /dev/null || true
  RemoveSourceEntry
}
trap CleanUp EXIT

InstallDeps() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  mingw-w64-tools wine wine64 xvfb xauth x11-utils xdotool imagemagick zip unzip dpkg-dev librsvg2-bin nsis
                  cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest fonts-noto-cjk
                  bison flex osslsigncode openssl
                  qt6-svg-dev qt6-tools-dev qt6-l10n-tools)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # Another apt-get or dpkg holding the package lock is waited for, up to ten minutes.
  if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    say "installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  fi
  FetchSources
}

# The Debian source packages the libraries are cross-built from, the versions Debian ships (for Qt
# the host Qt's version), fetched with apt-get source into the cache once.
sources=("qt6-base $qt_version" "graphviz $graphviz_version" "uchardet $uchardet_version")
src_list=/etc/apt/sources.list.d/kestrune-windows-src.sources

# The folder a source package unpacked to in the cache, or nothing.
SourceFolder() {
  find "$cache/src" -maxdepth 1 -type d -name "$1-$2*" 2> /dev/null | head -n 1
}

# apt-get source needs a deb-src entry; Debian 12 keeps its sources in deb822 form. Where the
# machine has none, one is added for the fetch and taken out again afterwards, also when the fetch
# fails (RemoveSourceEntry runs when the script ends).
FetchSources() {
  local wanted=() entry package version
  for entry in "${sources[@]}"; do
    read -r package version <<< "$entry"
    [ -n "$(SourceFolder "$package" "$version")" ] || wanted+=("$package")
  done
  [ ${#wanted[@]} -gt 0 ] || return 0
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    say "adding $src_list for apt-get source"
    $sudo tee "$src_list" > /dev/null <<'EOF2'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF2
    added_src_list=1
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  mkdir -p "$cache/src"
  say "fetching the sources of ${wanted[*]} into $cache/src"
  (cd "$cache/src" && apt-get source -qq "${wanted[@]}" > /dev/null)
  RemoveSourceEntry
}

RemoveSourceEntry() {
  [ "${added_src_list:-0}" = 1 ] || return 0
  say "removing $src_list again"
  $sudo rm -f "$src_list"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq || true
  added_src_list=0
}

# The folder of a fetched source package; the deps step fetches them.
FetchSource() {
  local dir
  dir=$(SourceFolder "$1" "$2")
  [ -n "$dir" ] || { echo "no source of $1 $2 in $cache/src: run the deps step first" >&2; return 1; }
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
  [ -d "$WINEPREFIX" ] || MakePrefix
}

# A new Wine prefix at $WINEPREFIX that says it is Windows 10: Wine 8 says Windows 7 unless told,
# which the installer refuses, as Windows 7 refuses the programs.
MakePrefix() {
  say "creating the Wine prefix $WINEPREFIX"
  wineboot --init > /dev/null 2>&1 || true
  wineserver --wait || true
  wine winecfg -v win10 > /dev/null 2>&1
  # The first program run in a prefix finishes setting it up; nothing of that is the installer's.
  wine cmd /c exit > /dev/null 2>&1 || true
  wineserver --wait || true
}

# kestrune-icon, which draws the executables' icon, runs on this machine: the Linux build makes it.
BuildHostIconTool() {
  BuildLinux kestrune-icon
}

# Targets of the Linux build (by default its command line, which the Windows one is compared with),
# configured the first time; nothing else of it is built.
BuildLinux() {
  if [ ! -f "$linux_build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  fi
  cmake --build "$linux_build" --target "${@:-kestrune-report}" > /dev/null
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
  CheckPrograms
}

programs=(src/app/kestrune.exe src/cli/kestrune-report.exe src/lsp/kestrune-lsp.exe)

# Each program is marked for Windows 10 and later (subsystem and OS version 10.0 in its PE header)
# and carries its manifest among its resources: Windows 10 and 11, no elevation, per-monitor DPI
# awareness, long paths.
CheckPrograms() {
  local program headers manifest want bad=0
  for program in "${programs[@]}"; do
    headers=$("$triplet-objdump" -p "$build/$program")
    local value
    for want in MajorSubsystemVersion MinorSubsystemVersion MajorOSystemVersion MinorOSystemVersion; do
      case $want in Major*) value=10 ;; *) value=0 ;; esac
      grep -Eq "^$want[[:space:]]+$value\$" <<< "$headers" \
        || { echo "$program: $want is not $value" >&2; bad=1; }
    done
    manifest=$(Manifest "$build/$program")
    for want in '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' '<dpiAwareness[^>]*>PerMonitorV2<' \
                '<longPathAware[^>]*>true<' '<requestedExecutionLevel level="asInvoker"'; do
      grep -q -- "$want" <<< "$manifest" || { echo "$program: no $want in its manifest" >&2; bad=1; }
    done
  done
  [ $bad = 0 ] || return 1
  say "${programs[*]##*/}: Windows 10 and later (PE subsystem 10.0), manifests with DPI awareness and long paths"
}

# The application manifest a Windows program carries in its resources, as text.
Manifest() {
  local rsrc
  rsrc=$(mktemp)
  "$triplet-objcopy" -O binary --only-section=.rsrc "$1" "$rsrc"
  tr -d '\0' < "$rsrc" | sed -n '/<assembly/,/<\/assembly>/p'
  rm -f "$rsrc"
}

# A virtual display for Wine's windows; stopped when the script ends.
StartDisplay() {
  [ -n "${xvfb_pid:-}" ] && return
  Xvfb :97 -screen 0 1280x900x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb_pid=$!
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
  BuildLinux kestrune-report kestrune_load_bench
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
  cp "${programs[@]/#/$build/}" "$stage/"
  # The zip is the portable form: with this marker beside the programs they keep their settings in
  # Kestrune.ini there. The installer leaves it out.
  cp packaging/windows/portable.txt "$stage/"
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
  # The manual the Help menu opens: the pages docs/manual-pages.txt lists and the pictures they show.
  mkdir -p "$stage/manual"
  local pages
  pages=$(grep -v '^#' docs/manual-pages.txt | sed 's#^#docs/#')
  # shellcheck disable=SC2086 # one word per page
  cp $pages $(grep -ho '([a-z0-9-]*\.png)' $pages | tr -d '()' | sort -u | sed 's#^#docs/#') "$stage/manual/"
  cmake -DOUTPUT="$stage/THIRD-PARTY-NOTICES.txt" \
    -DPACKAGES="libqt6core6=Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Concurrent.dll qwindows.dll qwindowsvistastyle.dll (built from the source of qt6-base);qt6-translations-l10n=qtbase_ja.qm qtbase_en.qm;libgvc6=Graphviz's layout libraries, linked in (built from the source of graphviz);libuchardet0=uchardet, linked in (built from the source of uchardet);gcc-mingw-w64-x86-64-posix-runtime=libstdc++-6.dll libgcc_s_seh-1.dll;mingw-w64-x86-64-dev=libwinpthread-1.dll" \
    -P cmake/ThirdPartyNotices.cmake
  # Debug symbols are left out: the run-time DLLs as MinGW ships them are mostly symbols
  # (libstdc++-6.dll is 23.7 MB unstripped).
  "$triplet-strip" --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/platforms/*.dll "$stage"/styles/*.dll
  if Signing; then
    say "signing the programs with $KESTRUNE_SIGN_CERT"
    SignPrograms "$stage"
  fi
  CheckPortable "$stage"
  (cd "$build" && zip -qr kestrune-windows-x64.zip kestrune-windows-x64)
  say "$build/kestrune-windows-x64.zip: $(unzip -Z1 "$build/kestrune-windows-x64.zip" | grep -vc '/$') files"
}

# Whether a certificate to sign with is given (packaging/windows/sign.sh reads it).
Signing() { [ -n "${KESTRUNE_SIGN_CERT:-}" ] && [ -n "${KESTRUNE_SIGN_KEY:-}" ]; }

SignPrograms() {
  local stage=$1
  packaging/windows/sign.sh "${programs[@]/#*\//$stage/}"
}

# The zip's folder run as it is unpacked (the DLLs beside the programs, none from elsewhere):
# kestrune-report reads its language from the Kestrune.ini beside it while the marker is there,
# and not once it is gone.
CheckPortable() {
  local copy=$build/portable-check err
  rm -rf "$copy"
  cp -r "$1" "$copy"
  printf '[General]\r\nLanguage=en\r\n' > "$copy/Kestrune.ini"
  SetWinePath
  unset WINEPATH
  err=$(wine "$copy/kestrune-report.exe" --tree 'C:\no-such-project.vbp' 2>&1 > /dev/null || true)
  [[ $err == *"No such project file"* ]] \
    || { echo "the zip's kestrune-report did not read the Kestrune.ini beside it: $err" >&2; return 1; }
  rm "$copy/portable.txt"
  err=$(wine "$copy/kestrune-report.exe" --tree 'C:\no-such-project.vbp' 2>&1 > /dev/null || true)
  [[ $err == *"プロジェクトファイルがありません"* ]] \
    || { echo "without portable.txt the zip's kestrune-report still read the Kestrune.ini beside it: $err" >&2; return 1; }
  rm -rf "$copy"
  say "the zip's programs keep their settings beside them while portable.txt is there"
}

# The files of the installer's Payload list in packaging/windows/kestrune.nsi, as FOLDER/FILE.
PayloadList() {
  sed -n 's/^ *!insertmacro \${DO} "\([^"]*\)" "\([^"]*\)"$/\1\/\2/p' packaging/windows/kestrune.nsi | sed 's#^/##'
}

Version() { sed -n 's/^project(Kestrune VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt"; }

# The installer installs what the zip holds but its portable marker (the Payload list of
# packaging/windows/kestrune.nsi, checked against the zip's folder first) and carries the version
# of the build. With a certificate given, the uninstaller inside it and the installer are signed.
PackInstaller() {
  local stage=$build/kestrune-windows-x64
  [ -d "$stage" ] || { echo "no $stage: run the zip step first" >&2; return 1; }
  MakeInstaller "$stage" "$build"
}

# MakeInstaller STAGE OUTDIR: OUTDIR/kestrune-setup-VERSION.exe from the folder STAGE.
MakeInstaller() {
  local stage=$1 outdir=$2
  local listed packed
  listed=$(PayloadList | sort)
  packed=$(cd "$stage" && find . -type f ! -name portable.txt | sed 's#^\./##' | sort)
  if [ "$listed" != "$packed" ]; then
    echo "the installer's file list differs from the zip's folder:" >&2
    diff <(echo "$listed") <(echo "$packed") >&2 || true
    return 1
  fi
  local version setup icon=() sign=()
  version=$(Version)
  setup=$outdir/kestrune-setup-$version.exe
  [ -f "$build/generated/kestrune.ico" ] && icon=(-DICON="$build/generated/kestrune.ico")
  Signing && sign=(-DSIGN="$repo/packaging/windows/sign.sh")
  rm -f "$outdir"/kestrune-setup-*.exe
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPAYLOAD="$stage" -DOUTDIR="$outdir" "${icon[@]}" "${sign[@]}" \
    packaging/windows/kestrune.nsi
  if Signing; then
    packaging/windows/sign.sh "$setup"
  fi
  say "$setup: $(stat -c %s "$setup") bytes$(Signing && echo ', signed')"
}

# The signing tried on copies, whether or not a certificate is given: with a throwaway certificate
# made here (openssl, valid for a day), the zip's programs are signed, an installer is made from
# them with its uninstaller signed and is signed itself, and each signature verifies against that
# certificate (osslsigncode verify) and not against another one. The uninstaller is checked as the
# installer writes it, installed under Wine in a prefix of its own. Nothing of this is shipped.
CheckSigning() {
  local stage=$build/kestrune-windows-x64 work=$build/sign-check
  [ -d "$stage" ] || { echo "no $stage: run the zip step first" >&2; return 1; }
  rm -rf "$work"
  mkdir -p "$work"
  local name
  for name in signer other; do
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Kestrune throwaway $name" \
      -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
      -keyout "$work/$name-key.pem" -out "$work/$name.pem" 2> /dev/null
  done
  cp -r "$stage" "$work/stage"
  say "signing copies of the programs and an installer with a throwaway certificate"
  (
    export KESTRUNE_SIGN_CERT=$work/signer.pem KESTRUNE_SIGN_KEY=$work/signer-key.pem
    unset KESTRUNE_SIGN_PASSWORD_FILE KESTRUNE_SIGN_TIMESTAMP
    SignPrograms "$work/stage"
    MakeInstaller "$work/stage" "$work"
  )
  local setup
  setup=$work/kestrune-setup-$(Version).exe
  # The uninstaller as the installer writes it.
  (
    export WINEPREFIX=$work/wine
    SetWinePath
    unset WINEPATH
    wine "$setup" /S /NoPath '/D=C:\kestrune-signed'
    wineserver -w
  )
  local file bad=0
  for file in "${programs[@]/#*\//$work/stage/}" "$setup" "$work/wine/drive_c/kestrune-signed/uninstall.exe"; do
    if ! osslsigncode verify -CAfile "$work/signer.pem" -in "$file" > "$work/verify.txt" 2>&1; then
      echo "the signature of $file does not verify:" >&2
      cat "$work/verify.txt" >&2
      bad=1
    elif osslsigncode verify -CAfile "$work/other.pem" -in "$file" > /dev/null 2>&1; then
      echo "the signature of $file verifies against another certificate too" >&2
      bad=1
    else
      echo "  signed and verified: ${file#"$work"/}"
    fi
  done
  [ $bad = 0 ] || return 1
  rm -rf "$work"
  say "the programs, the uninstaller and the installer are signed and verify against the certificate"
}

# This machine's form of a Windows path under Wine.
UnixName() { winepath -u "$1" 2> /dev/null | tr -d '\r'; }

# A registry value as text, or nothing.
RegistryValue() {
  wine reg query "$1" /v "$2" 2> /dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# What the installer may leave behind: the files under the prefix's drive C (the temporary folders
# aside), the registry keys it writes and their parents, and both PATHs.
InstallerTraces() {
  find "$WINEPREFIX/drive_c" -path '*/Temp' -prune -o -path '*/temp' -prune -o -print | sort
  local key
  for key in 'HKCU\Software\Classes' 'HKCU\Software\Kestrune' \
             'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 'HKCU\Environment' \
             'HKLM\Software\Kestrune' 'HKLM\Software\Classes\.vbp' 'HKLM\Software\Classes\.vbg' \
             'HKLM\Software\Classes\Kestrune.Project' 'HKLM\Software\Classes\Kestrune.ProjectGroup' \
             'HKLM\Software\Classes\Applications' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
             'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'; do
    printf '%s\n' "[$key]"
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

# kestrune-lsp started as an editor starts it, answering initialize and shutdown on standard
# output and ending with status 0 after exit: LspExchange PROGRAM [wine ARGUMENTS...].
LspExchange() {
  local out=$build/lsp-exchange.txt status=0 message
  {
    for message in '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}}' \
                   '{"jsonrpc":"2.0","method":"initialized","params":{}}' \
                   '{"jsonrpc":"2.0","id":2,"method":"shutdown"}' \
                   '{"jsonrpc":"2.0","method":"exit"}'; do
      printf 'Content-Length: %d\r\n\r\n%s' "${#message}" "$message"
    done
  } | wine "$@" > "$out" || status=$?
  if [ $status != 0 ] || ! grep -q '"id":1,"jsonrpc":"2.0","result":{"capabilities":' "$out" ||
     ! grep -q '"id":2,"jsonrpc":"2.0","result":null' "$out"; then
    echo "kestrune-lsp under Wine (status $status) answered:" >&2
    cat "$out" >&2
    return 1
  fi
}

# One silent install for the current user or for all users (elevated, as Wine's user is), what it
# put where checked, the programs run from it and through PATH, and a silent uninstall that leaves
# the prefix as it was before: TryInstall SETUP CurrentUser|AllUsers.
TryInstall() {
  local setup=$1 mode=$2 root=HKCU before=$build/installer-before.txt after=$build/installer-after.txt
  [ "$mode" = AllUsers ] && root=HKLM
  InstallerTraces > "$before"
  say "installing $setup under Wine, silently, for $([ "$mode" = AllUsers ] && echo 'all users, with PATH' || echo 'the current user')"
  if [ "$mode" = AllUsers ]; then wine "$setup" /S /AllUsers /Path; else wine "$setup" /S; fi
  wineserver -w
  local folder unix_folder
  folder=$(RegistryValue "$root\\Software\\Kestrune" InstallDir)
  [ -n "$folder" ] || { echo "the installer wrote no InstallDir under $root" >&2; return 1; }
  unix_folder=$(UnixName "$folder")
  say "installed in $folder"
  local file missing=0
  while IFS= read -r file; do
    [ -f "$unix_folder/$file" ] || { echo "missing after install: $file" >&2; missing=1; }
  done < <(PayloadList; echo uninstall.exe)
  [ ! -e "$unix_folder/portable.txt" ] || { echo "the installer installed the zip's portable marker" >&2; missing=1; }
  local start_menu
  if [ "$mode" = AllUsers ]; then
    start_menu=$(UnixName "$(wine cmd /c 'echo %ProgramData%' | tr -d '\r')\Microsoft\Windows\Start Menu\Programs")
  else
    start_menu=$(UnixName "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')\Microsoft\Windows\Start Menu\Programs")
  fi
  [ -f "$start_menu/Kestrune.lnk" ] || { echo "missing after install: the Start-menu entry" >&2; missing=1; }
  ExpectRegistry "$root\\Software\\Classes\\Kestrune.Project\\shell\\open\\command" "" || missing=1
  ExpectRegistry "$root\\Software\\Classes\\Kestrune.ProjectGroup\\shell\\open\\command" "" || missing=1
  ExpectRegistry "$root\\Software\\Classes\\.vbp\\OpenWithProgids" Kestrune.Project || missing=1
  ExpectRegistry "$root\\Software\\Classes\\.vbg\\OpenWithProgids" Kestrune.ProjectGroup || missing=1
  local uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestrune"
  ExpectRegistry "$uninstall_key" UninstallString || missing=1
  local size
  size=$(RegistryValue "$uninstall_key" EstimatedSize)
  [[ $size =~ ^0x[0-9a-f]+$ ]] && [ $((size)) -gt 10000 ] \
    || { echo "the uninstall entry's EstimatedSize is '$size', not the installed kilobytes" >&2; missing=1; }
  # The uninstaller asks for no elevation either; for all users it starts itself again elevated.
  grep -q 'level="asInvoker"' <<< "$(Manifest "$unix_folder/uninstall.exe")" \
    || { echo "uninstall.exe's manifest does not say asInvoker" >&2; missing=1; }
  local path_key='HKCU\Environment'
  [ "$mode" = AllUsers ] && path_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
  [[ ";$(RegistryValue "$path_key" Path);" == *";$folder;"* ]] \
    || { echo "the install folder is not on the PATH of $path_key" >&2; missing=1; }
  [ $missing = 0 ] || return 1
  say "the command line through PATH ($path_key), by name in a new cmd"
  local answer
  for file in kestrune-report kestrune-lsp; do
    answer=$(wine cmd /c "$file --version" 2>&1 | tr -d '\r')
    [[ $answer == *"$(Version)" ]] || { echo "'$file --version' in cmd after the install answered: $answer" >&2; return 1; }
    echo "  $answer"
  done
  if [ "$mode" = CurrentUser ]; then
    say "the installed kestrune-report.exe on the demo project, kestrune-lsp.exe over its standard input and output"
    wine "$unix_folder/kestrune-report.exe" --tree "$repo/samples/Demo/Demo.vbp" > "$build/installed-tree.txt"
    BuildLinux
    "$linux_build/src/cli/kestrune-report" --tree "$repo/samples/Demo/Demo.vbp" > "$build/linux-tree.txt"
    cmp "$build/linux-tree.txt" "$build/installed-tree.txt" || { echo "the installed program writes another tree" >&2; return 1; }
    LspExchange "$unix_folder/kestrune-lsp.exe"
  fi
  say "uninstalling, silently"
  if [ "$mode" = AllUsers ]; then wine "$unix_folder/uninstall.exe" /S /AllUsers; else wine "$unix_folder/uninstall.exe" /S; fi
  wineserver -w
  # The uninstaller runs from a copy of itself in the temporary folder and ends after it has gone.
  local tries=0
  while [ -e "$unix_folder" ] && [ $tries -lt 30 ]; do sleep 1; tries=$((tries + 1)); done
  InstallerTraces > "$after"
  if ! diff "$before" "$after" > "$build/installer-left.txt"; then
    echo "the uninstaller left something behind or took something away:" >&2
    cat "$build/installer-left.txt" >&2
    return 1
  fi
  say "installed, ran and uninstalled for $mode without a trace"
}

# On a Windows older than 10 version 1809 (Wine told to be Windows 7 and 8.1) the installer ends
# with status 1150 (ERROR_OLD_WIN_VERSION; Wine hands on its low byte, 126) and changes nothing; run
# with a window, it says so in a message box first.
RefuseOldWindows() {
  local setup=$1 before=$build/installer-before.txt after=$build/installer-after.txt version status
  InstallerTraces > "$before"
  for version in win7 win81; do
    wine winecfg -v $version > /dev/null 2>&1
    status=0
    wine "$setup" /S || status=$?
    wineserver -w
    [ $status = 126 ] || { echo "the installer on $version ended with status $status, not 126 (1150)" >&2; return 1; }
  done
  wine winecfg -v win10 > /dev/null 2>&1
  wineserver -w
  InstallerTraces > "$after"
  diff "$before" "$after" > "$build/installer-left.txt" \
    || { echo "the refused installer changed something:" >&2; cat "$build/installer-left.txt" >&2; return 1; }
  say "on Windows 7 and 8.1 the installer ends with status 1150 and installs nothing"
}

TryInstaller() {
  local setup
  setup=$build/kestrune-setup-$(Version).exe
  [ -f "$setup" ] || { echo "no $setup: run the installer step first" >&2; return 1; }
  SetWinePath
  local main_prefix=$WINEPREFIX
  # A new prefix every time, as a user's Windows would be before the first install: a trace left by
  # an earlier run, or made by another step, must not hide one left by this run.
  export WINEPREFIX=$cache/wine-installer
  wineserver -k 2> /dev/null || true
  rm -rf "$WINEPREFIX"
  MakePrefix
  # The installed programs must run on what the installer put beside them alone.
  unset WINEPATH
  grep -q 'level="asInvoker"' <<< "$(Manifest "$setup")" \
    || { echo "the installer's manifest does not say asInvoker: it would ask for elevation" >&2; return 1; }
  say "the installer asks for no elevation (its manifest says asInvoker)"
  TryInstall "$setup" CurrentUser
  TryInstall "$setup" AllUsers
  RefuseOldWindows "$setup"
  PictureInstaller "$setup"
  wineserver -k 2> /dev/null || true
  export WINEPREFIX=$main_prefix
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
  # Welcome, install mode, the PATH entry, folder: the default answer of each, then the files are
  # copied.
  local page
  for page in 1 2 3 4; do
    sleep 3
    xdotool key --window "$window" Return 2> /dev/null
  done
  sleep 8
  import -window "$window" "$picture"
  wineserver -k 2> /dev/null || true
  local folder
  folder=$(RegistryValue 'HKCU\Software\Kestrune' InstallDir)
  [ -n "$folder" ] || { echo "the installer clicked through installed nothing" >&2; return 1; }
  wine "$(UnixName "$folder")/uninstall.exe" /S
  wineserver -w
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
[ ${#steps[@]} -gt 0 ] || steps=(deps qt graphviz uchardet build test compare bench screenshot zip installer sign-check try-installer)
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
    sign-check) CheckSigning ;;
    try-installer) TryInstaller ;;
    *) echo "unknown step: $step" >&2; exit 2 ;;
  esac
done
