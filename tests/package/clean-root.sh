#!/usr/bin/env bash
# Installs the packages of one build into a clean Debian bookworm root of its own, as an
# administrator would with apt, and takes them away again:
#   tests/package/clean-root.sh PACKAGES.changes [WORK_DIR]        (as root)
# - the root: debootstrap --variant=minbase from the mirror apt uses on this machine
#   ($KORVENTA_MIRROR for another), made once into WORK_DIR/bookworm-minbase (default
#   build-deb/) and copied for every run;
# - korventa alone (korventa-common comes with it): no Qt package and nothing of a display
#   comes along; `korventa --version` and `korventa --simulate list` run in the root;
# - then korventa-usb-control and flashlane: each prints its --version (Qt's offscreen
#   platform: the root has no display);
# - apt purge of the four, with what came only for them, leaves the root's files as they were
#   before (apt's and dpkg's own records aside) and dpkg knowing none of them.
set -euo pipefail
changes=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mkdir -p "${2:-$here/../../build-deb}" && cd "${2:-$here/../../build-deb}" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "clean-root.sh: needs root (debootstrap, chroot)" >&2; exit 2; }
out=$(dirname "$changes")
version=$(sed -n 's/^Version: //p' "$changes")

mirror=${KORVENTA_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '/^URIs:/ {uri = $2} /^Suites:/ && / bookworm( |$)/ {print uri; exit}')
fi
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}')
fi
mirror=${mirror:-http://deb.debian.org/debian}

base=$work/bookworm-minbase
if [ ! -f "$base/.complete" ]; then
  rm -rf "$base"
  start=$SECONDS
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log" >&2; echo "FAILED: debootstrap from $mirror" >&2; exit 1; }
  # No service starts in the root, as in any chroot.
  printf '#!/bin/sh\nexit 101\n' >"$base/usr/sbin/policy-rc.d"
  chmod 755 "$base/usr/sbin/policy-rc.d"
  chroot "$base" apt-get update -qq
  touch "$base/.complete"
  echo "clean root: bookworm minbase from $mirror in $((SECONDS - start)) s"
fi
root=$work/clean-root
rm -rf "$root"
cp -a "$base" "$root"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/tmp/debs"
for p in korventa korventa-common korventa-usb-control flashlane; do
  cp "$out/$(sed -n '/^Files:/,$p' "$changes" | awk -v p="$p" '$NF ~ "^" p "_.*\\.deb$" {print $NF}')" "$root/tmp/debs/"
done
chmod -R a+rX "$root/tmp/debs"
debs() { for p in "$@"; do (cd "$root" && ls tmp/debs/"$p"_"$version"_*.deb | sed 's|^|/|'); done; }

failures=()
fail() {
  echo "FAILED: $*" >&2
  failures+=("$1")
}
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/root "$@"; }
apt_in_root() { in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o Dpkg::Use-Pty=0 "$@"; }
# The root's files, apt's and dpkg's records, logs and caches aside, and what the packages
# that came along (udev, the desktop libraries) leave by design: the backups of the user and
# group files that their groups touched, and the machine's identity.
snapshot() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run -o -path ./tmp \
      -o -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache -o -path ./var/log \
      -o -path ./etc/ld.so.cache -o -path ./etc/machine-id -o -path './etc/*-' \) -prune -o -print | sort)
}
# The base may be days old: today's package lists, before the snapshot.
apt_in_root update -qq >"$work/clean-root-update.log" 2>&1 ||
  { tail -n 20 "$work/clean-root-update.log" >&2; echo "FAILED: apt-get update in the clean root" >&2; exit 1; }
snapshot >"$root/tmp/before"
packages_now() { in_root dpkg-query -W -f='${Package}\n' | sort; }
packages_now >"$root/tmp/packages-before"

start=$SECONDS
if apt_in_root install $(debs korventa korventa-common) \
     >"$work/clean-root-korventa.log" 2>&1; then
  came=$(packages_now | comm -13 "$root/tmp/packages-before" -)
  display=$(grep -E '^(libqt6|qt6-|libx11-|libxcb|libgl1|libglx|libopengl|libegl|libgtk|libwayland|libfontconfig|fontconfig)' <<<"$came" |
    tr '\n' ' ' || true)
  [ -z "$display" ] || fail "korventa alone" "a display's packages came with korventa: $display"
  out_text=$(in_root korventa --version 2>&1) && [ "$out_text" = "korventa $version" ] ||
    fail "korventa --version" "in the clean root: $out_text"
  out_text=$(in_root korventa --simulate list 2>&1) && grep -q '^1  KV4470 ' <<<"$out_text" ||
    fail "korventa --simulate list" "in the clean root: $out_text"
  echo "clean root: korventa alone in $((SECONDS - start)) s, with $(echo $came)"
else
  tail -n 30 "$work/clean-root-korventa.log" >&2
  fail "install korventa" "apt could not install korventa alone"
fi

start=$SECONDS
if apt_in_root install $(debs korventa-usb-control flashlane) \
     >"$work/clean-root-gui.log" 2>&1; then
  for program in korventa-usb-control flashlane; do
    out_text=$(in_root env QT_QPA_PLATFORM=offscreen timeout 20 "$program" --version 2>&1) &&
      [ "$out_text" = "$program $version" ] || fail "$program --version" "in the clean root: $out_text"
  done
  echo "clean root: the windowed programs in $((SECONDS - start)) s"
else
  tail -n 30 "$work/clean-root-gui.log" >&2
  fail "install the windowed programs" "apt could not install korventa-usb-control and flashlane"
fi

start=$SECONDS
if apt_in_root purge --autoremove korventa korventa-common korventa-usb-control flashlane \
     >"$work/clean-root-purge.log" 2>&1; then
  known=$(in_root dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' 2>/dev/null |
    grep -E '^(korventa|korventa-common|korventa-usb-control|flashlane) ' || true)
  [ -z "$known" ] || fail "purge" "dpkg still knows: $known"
  snapshot >"$root/tmp/after"
  left=$(diff "$root/tmp/before" "$root/tmp/after" | grep '^[<>]' || true)
  [ -z "$left" ] || fail "purge" "the root differs after the purge (< gone, > left): $(head -n 40 <<<"$left")"
  echo "clean root: purged in $((SECONDS - start)) s"
else
  tail -n 30 "$work/clean-root-purge.log" >&2
  fail "purge" "apt could not purge the packages"
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "clean-root checks failed: ${failures[*]}" >&2
  exit 1
fi
echo "clean-root checks passed: korventa $version installed alone, then with the windowed programs, and purged"
