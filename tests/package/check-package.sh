#!/usr/bin/env bash
# Checks the Debian package built from a tree, and the same tree's `cmake --install`:
#   tests/package/check-package.sh PACKAGE.deb BUILD_DIR
# - the package holds exactly the expected files (expected-files*.txt), keeps nothing in /etc
#   and has no configuration files, so that removing it leaves nothing behind;
# - lintian finds no error in it (its warnings and notes are shown);
# - both desktop entries pass desktop-file-validate without a hint, the metainfo passes
#   appstreamcli validate --no-net, the MIME type builds a database that knows *.fpk;
# - the package depends on the Qt plugins the programs load at run time (platforms, SVG images);
# - each program, run from the unpacked package, prints "<program> <version>" for --version;
# - cmake --install installs the same files (under its prefix, the udev rules in
#   /etc/udev/rules.d), and the uninstall target takes every one of them away.
set -uo pipefail
deb=$1
tree=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()
fail() {
  echo "FAILED: $*" >&2
  failures+=("$1")
}

version=$(dpkg-deb -f "$deb" Version)
root=$work/root
dpkg-deb -x "$deb" "$root"

# The expected files: the tool's own once the tree has it.
lists=("$here/expected-files.txt")
[ -f "$source_dir/cli/CMakeLists.txt" ] && lists+=("$here/expected-files-korventa.txt")
grep -hv '^\(#\|$\)' "${lists[@]}" | sort >"$work/expected"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$work/packaged"
if ! diff -u "$work/expected" "$work/packaged" >"$work/diff"; then
  cat "$work/diff"
  fail "file list" "the package's files differ from the expected set (- expected, + packaged)"
fi
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q 'conffiles$' &&
  fail "conffiles" "the package has configuration files, which outlive its removal"
grep -q '^/etc/' "$work/packaged" && fail "etc" "the package installs into /etc"
depends=$(dpkg-deb -f "$deb" Depends)
for plugins in qt6-qpa-plugins libqt6svg6; do
  grep -qE "(^|, )$plugins( |,|$)" <<<"$depends" || fail "depends" "Depends lacks $plugins: $depends"
done

lintian --fail-on error --display-info "$deb" >"$work/lintian" 2>&1 || fail "lintian" "lintian found errors"
grep -v '^running with root' "$work/lintian" | sed 's/^/lintian: /'

for entry in "$root"/usr/share/applications/*.desktop; do
  out=$(desktop-file-validate "$entry" 2>&1)
  [ $? -eq 0 ] && [ -z "$out" ] || fail "desktop entry" "$(basename "$entry"): $out"
done
for metainfo in "$root"/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream"; fail "metainfo" "$(basename "$metainfo") does not validate"; }
done
cp -r "$root/usr/share/mime" "$work/mime"
if update-mime-database "$work/mime" >"$work/mime.log" 2>&1; then
  grep -q 'application/x-flashlane-package:\*\.fpk' "$work/mime/globs2" ||
    fail "mime" "the MIME database does not know *.fpk"
else
  cat "$work/mime.log"
  fail "mime" "the MIME type does not build"
fi

# Each program from the unpacked package, on this machine's libraries.
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  out=$(QT_QPA_PLATFORM=offscreen timeout 10 "$program" --version 2>"$work/stderr")
  status=$?
  [ $status -eq 0 ] && [ "$out" = "$name $version" ] ||
    fail "version" "$name --version: status $status, printed '$out' (expected '$name $version') $(head -c 300 "$work/stderr")"
done

# cmake --install into a scratch root, and the uninstall target after it.
local_root=$work/local
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$tree/CMakeCache.txt")
rules=$(sed -n 's/^KORVENTA_UDEV_RULES_DIR:[A-Z]*=//p' "$tree/CMakeCache.txt")
if DESTDIR=$local_root cmake --install "$tree" >"$work/install.log" 2>&1; then
  (cd "$local_root" && find . ! -type d | sed 's|^\.||') |
    sed -e "s|^$prefix/|/usr/|" -e "s|^$rules/|/lib/udev/rules.d/|" | sort >"$work/installed"
  diff -u "$work/packaged" "$work/installed" >"$work/diff" ||
    { cat "$work/diff"; fail "cmake --install" "installs other files than the package holds (- packaged, + installed)"; }
  DESTDIR=$local_root cmake -DTREE="$tree" -P "$source_dir/cmake/Uninstall.cmake" >/dev/null
  left=$(cd "$local_root" && find . ! -type d)
  [ -z "$left" ] || fail "uninstall" "left behind: $left"
else
  cat "$work/install.log"
  fail "cmake --install" "fails"
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "package checks failed: ${failures[*]}" >&2
  exit 1
fi
echo "package checks passed: $(basename "$deb"), $(wc -l <"$work/packaged") files"
