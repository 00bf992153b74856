#!/usr/bin/env bash
# Builds the Debian source and binary packages with dpkg-buildpackage and prints the path of
# the .changes file, which lists them all:
#   scripts/package.sh [OUT_DIR]        (default: build-deb/)
# The source is the tree's files as git knows them (tracked, and new ones not ignored: no
# build directory; outside git, all but build*/), copied into OUT_DIR/korventa-VERSION/; the
# packages land in OUT_DIR.
# DEB_BUILD_OPTIONS is dpkg-buildpackage's (default parallel=4, or fewer on fewer cores;
# nocheck neither builds nor runs the tests), DEB_BUILD_PROFILES=nocheck also leaves out the
# Build-Depends only the tests need. Compiles through ccache when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)
version=$(dpkg-parsechangelog -S Version)
source=$out/korventa-$version
rm -rf "$source" "$out"/korventa_"$version"* "$out"/korventa-*_"$version"_* "$out"/flashlane_"$version"_*
mkdir -p "$source"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"; done |
    tar -c --null -T - | tar -x -C "$source"
else  # an unpacked source package: everything but build directories
  tar -c --exclude='./build*' --exclude=./.git . | tar -x -C "$source"
fi

cores=$(nproc)
[ "$cores" -gt 4 ] && cores=4
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$cores" ;;
esac
if command -v ccache >/dev/null; then
  # debhelper gives the build a HOME of its own: keep ccache's cache where it was.
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || echo "$HOME/.cache/ccache")}
  export CCACHE_BASEDIR=$source
fi
log=$out/korventa_${version}_build.log
(cd "$source" && dpkg-buildpackage -us -uc) >"$log" 2>&1 ||
  { tail -n 60 "$log" >&2; echo "package.sh: dpkg-buildpackage failed, see $log" >&2; exit 1; }
rm -rf "$source"  # the source package (.dsc, .tar.xz) holds it; the build tree is not kept
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
echo "$out/korventa_${version}_$arch.changes"
