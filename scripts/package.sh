#!/usr/bin/env bash
# Builds the Debian package of the programs and prints its path.
#   scripts/package.sh             in build-package/ (or $PACKAGE_BUILD_DIR): configured without
#                                  the tests (-DKORVENTA_BUILD_TESTS=OFF), through ccache when
#                                  it is installed
#   scripts/package.sh BUILD_DIR   from a tree configured already, as it is (the test command
#                                  packages build/: the package holds the programs, never the tests)
# Extra arguments after BUILD_DIR go to cmake when it configures build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${1:-}" ]; then
  build=$1
  shift
  [ -f "$build/CMakeCache.txt" ] || { echo "package.sh: $build is no configured build tree" >&2; exit 2; }
else
  build=${PACKAGE_BUILD_DIR:-build-package}
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -G Ninja -DKORVENTA_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${launcher[@]}" "$@" >/dev/null
fi
cmake --build "$build" >&2
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$build/cpack.log"
