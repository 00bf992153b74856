#!/usr/bin/env bash
# Checks the Debian packages of one build (scripts/package.sh), and a tree's `cmake --install`:
#   tests/package/check-package.sh PACKAGES.changes BUILD_DIR
# - the binary packages are korventa, korventa-common, korventa-usb-control and flashlane,
#   each with a -dbgsym beside the programs' packages, compressed with xz, and each holds
#   exactly its expected files (expected/<package>.txt; korventa also the systemd units the
#   build installs), nothing in /etc and no configuration file, so that purging leaves nothing;
# - korventa depends on no Qt package; each program's package depends on korventa-common of
#   its own version, the windowed ones on the Qt plugins they load at run time (platforms, SVG
#   images); Homepage is the metainfo's, and the maintainer's address is no placeholder;
# - the programs are hardened (immediate binding, stack protector, fortified calls) and link
#   the system's libstdc++;
# - lintian --pedantic finds no tag but the overridden ones, and each override says why;
# - both desktop entries pass desktop-file-validate without a hint, the metainfo passes
#   appstreamcli validate --no-net, the MIME type builds a database that knows *.fpk;
# - each program, run from the unpacked packages, prints "<program> <version>" for --version;
# - cmake --install of BUILD_DIR installs the files the packages hold (under its prefix, the
#   udev rules in /etc/udev/rules.d; the documents aside), and the uninstall target takes every
#   one of them away.
set -uo pipefail
changes=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tree=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
out=$(dirname "$changes")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=()
fail() {
  echo "FAILED: $*" >&2
  failures+=("$1")
}

version=$(sed -n 's/^Version: //p' "$changes")
debs=$(sed -n '/^Files:/,$p' "$changes" | awk '$NF ~ /\.deb$/ {print $NF}' | sort)
deb() { echo "$out/$(grep "^$1_" <<<"$debs")"; }
packages="korventa korventa-common korventa-usb-control flashlane"
expected_debs=$(for p in $packages; do
  arch=any; [ "$p" = korventa-common ] && arch=all
  echo "$p"; [ $arch = any ] && echo "$p-dbgsym"
done | sort)
[ "$(sed 's/_.*//' <<<"$debs" | sort)" = "$expected_debs" ] ||
  fail "packages" "the build made $(echo $debs), expected $(echo $expected_debs) at $version"

root=$work/root
for p in $packages; do
  file=$(deb "$p")
  [ -f "$file" ] || continue
  dpkg-deb -x "$file" "$root"
  ar t "$file" | grep -qx 'data.tar.xz' || fail "xz" "$p: $(ar t "$file" | grep data)"
  dpkg-deb -c "$file" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$work/$p.files"
  grep -v '^/lib/systemd/system/' "$work/$p.files" >"$work/$p.listed"
  grep -hv '^\(#\|$\)' "$here/expected/$p.txt" | sort >"$work/$p.expected"
  diff -u "$work/$p.expected" "$work/$p.listed" >"$work/diff" ||
    { cat "$work/diff"; fail "file list" "$p's files differ from expected/$p.txt (- expected, + packaged)"; }
  [ "$p" = korventa ] || ! grep -q '^/lib/systemd/system/' "$work/$p.files" ||
    fail "units" "$p holds systemd units; they belong to korventa"
  dpkg-deb --ctrl-tarfile "$file" | tar -t | grep -q 'conffiles$' &&
    fail "conffiles" "$p has configuration files, which outlive its removal"
  grep -q '^/etc/' "$work/$p.files" && fail "etc" "$p installs into /etc"
  depends=$(dpkg-deb -f "$file" Depends)
  case $p in
    korventa-common) needs=() ;;
    korventa) needs=("korventa-common (= $version)") ;;
    korventa-usb-control) needs=("korventa-common (= $version)" qt6-qpa-plugins libqt6svg6) ;;
    flashlane) needs=("korventa-common (= $version)" qt6-qpa-plugins) ;;
  esac
  for need in "${needs[@]}"; do
    grep -qF -- ", $need," <<<", $depends," || fail "depends" "$p's Depends lacks $need: $depends"
  done
  homepage=$(dpkg-deb -f "$file" Homepage)
  [ -n "$homepage" ] || fail "homepage" "$p has no Homepage"
  dpkg-deb -f "$file" Maintainer | grep -qE '@(example\.(org|com|net)|localhost)>|<>' &&
    fail "maintainer" "$p: $(dpkg-deb -f "$file" Maintainer)"
done
korventa_depends=$(dpkg-deb -f "$(deb korventa)" Depends)
grep -qiE 'qt|libx|libgl|gtk' <<<"$korventa_depends" && fail "korventa depends" "korventa needs a display: $korventa_depends"

# The programs: hardened, on the system's C++ runtime.
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  dynamic=$(readelf -d "$program")
  symbols=$(nm -D "$program")
  grep -qE 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$dynamic" || fail "hardening" "$name: no immediate binding"
  grep -q ' U __stack_chk_fail' <<<"$symbols" || fail "hardening" "$name: no stack protector"
  grep -qE ' U __[a-z]+_chk@' <<<"$symbols" || fail "hardening" "$name: no fortified calls"
  grep -q 'NEEDED.*\[libstdc++\.so\.6\]' <<<"$dynamic" || fail "libstdc++" "$name: C++ runtime not the system's"
done

lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$changes" >"$work/lintian" 2>&1 ||
  fail "lintian" "lintian found tags that no override explains"
grep -v '^running with root' "$work/lintian" | sed 's/^/lintian: /'
for overrides in "$source_dir"/debian/*lintian-overrides "$source_dir"/debian/source/lintian-overrides; do
  [ -f "$overrides" ] || continue
  awk -v f="$(basename "$overrides")" '
    /^#/ { commented = 1; next }
    /^$/ { commented = 0; next }
    !commented { print f ": no comment says why: " $0; bad = 1 }
    END { exit bad }' "$overrides" || fail "overrides" "an override without its reason"
done

for entry in "$root"/usr/share/applications/*.desktop; do
  out_text=$(desktop-file-validate "$entry" 2>&1)
  [ $? -eq 0 ] && [ -z "$out_text" ] || fail "desktop entry" "$(basename "$entry"): $out_text"
done
for metainfo in "$root"/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream"; fail "metainfo" "$(basename "$metainfo") does not validate"; }
  grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" ||
    fail "homepage" "$(basename "$metainfo") names another homepage than the packages' $homepage"
done
cp -r "$root/usr/share/mime" "$work/mime"
if update-mime-database "$work/mime" >"$work/mime.log" 2>&1; then
  grep -q 'application/x-flashlane-package:\*\.fpk' "$work/mime/globs2" ||
    fail "mime" "the MIME database does not know *.fpk"
else
  cat "$work/mime.log"
  fail "mime" "the MIME type does not build"
fi

# Each program from the unpacked packages, on this machine's libraries.
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  out_text=$(QT_QPA_PLATFORM=offscreen timeout 10 "$program" --version 2>"$work/stderr")
  status=$?
  [ $status -eq 0 ] && [ "$out_text" = "$name $version" ] ||
    fail "version" "$name --version: status $status, printed '$out_text' (expected '$name $version') $(head -c 300 "$work/stderr")"
done

# cmake --install into a scratch root, and the uninstall target after it. The documents
# differ by design (one copy per package in /usr/share/doc/<package>).
cat "$work"/*.files | grep -v '^/usr/share/doc/\|^/usr/share/lintian/' | sort >"$work/packaged"
local_root=$work/local
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$tree/CMakeCache.txt")
rules=$(sed -n 's/^KORVENTA_UDEV_RULES_DIR:[A-Z]*=//p' "$tree/CMakeCache.txt")
if DESTDIR=$local_root cmake --install "$tree" >"$work/install.log" 2>&1; then
  (cd "$local_root" && find . ! -type d | sed 's|^\.||') |
    sed -e "s|^$prefix/lib/systemd/system/|/lib/systemd/system/|" -e "s|^$prefix/|/usr/|" \
        -e "s|^$rules/|/lib/udev/rules.d/|" | grep -v '^/usr/share/doc/' | sort >"$work/installed"
  diff -u "$work/packaged" "$work/installed" >"$work/diff" ||
    { cat "$work/diff"; fail "cmake --install" "installs other files than the packages hold (- packaged, + installed)"; }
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
echo "package checks passed: $(echo $debs | wc -w) packages of korventa $version, $(wc -l <"$work/packaged") files"
