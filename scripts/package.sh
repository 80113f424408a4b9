#!/usr/bin/env bash
# Builds the Debian package: build-package/kestrune_VERSION_ARCH.deb, compiled with Debian's
# hardening flags, the programs stripped, the dependencies found by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dpkg-dev
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Graphviz is required here: a package without the call-graph pictures would not say so.
bash scripts/build.sh build-package -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF -DKESTRUNE_GRAPHVIZ=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
(cd build-package && cpack -G DEB > /dev/null)
ls build-package/kestrune_*.deb
