#!/usr/bin/env bash
# Two builds of the same sources must give byte-identical binary packages:
#   tests/package/same-packages.sh FIRST.changes SECOND.changes
# Compares every .deb the first build lists with the second build's of the same name; for
# one that differs, shows how (control fields, file list with modes and times, contents).
set -uo pipefail
first=$1
second=$2
debs() { sed -n '/^Files:/,$p' "$1" | awk '$NF ~ /\.deb$/ {print $NF}' | sort; }
[ "$(debs "$first")" = "$(debs "$second")" ] ||
  { echo "FAILED: the builds made other packages: $(debs "$first" | tr '\n' ' ')/ $(debs "$second" | tr '\n' ' ')" >&2; exit 1; }
differ=()
for deb in $(debs "$first"); do
  a=$(dirname "$first")/$deb
  b=$(dirname "$second")/$deb
  cmp -s "$a" "$b" && continue
  differ+=("$deb")
  echo "$deb differs:"
  diff <(dpkg-deb -I "$a") <(dpkg-deb -I "$b") | sed 's/^/  control: /'
  diff <(dpkg-deb -c "$a") <(dpkg-deb -c "$b") | sed 's/^/  files: /'
  work=$(mktemp -d)
  dpkg-deb -x "$a" "$work/a" && dpkg-deb -x "$b" "$work/b"
  diff -rq "$work/a" "$work/b" | sed 's/^/  contents: /'
  rm -rf "$work"
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "FAILED: two builds of the same sources differ: ${differ[*]}" >&2
  exit 1
fi
echo "same packages: $(debs "$first" | wc -l) .deb files byte for byte"
