#!/usr/bin/env bash
# Compares the long options (two dashes, or one dash and a word: -RegServer) that a program's
# --help lists with those its man page's OPTIONS section lists:
#   tests/package/man-options.sh PROGRAM PAGE.scd [HELP...]
# HELP: the argument lists of the help runs, one word list each (default "--help"); their
# options together are compared with the page's.
# An option line of --help is one indented by at most eight blanks that starts with a dash; its
# names are those before the description (two blanks). In the page, an option is a line of the
# OPTIONS section that starts with a bold dash (*-...).
set -euo pipefail
program=$1
page=$2
shift 2
[ $# -gt 0 ] || set -- --help
names() { grep -oP '(?<![\w-])-{1,2}[A-Za-z][\w-]+' | sort -u; }

help=""
for run in "$@"; do
  read -ra arguments <<<"$run"
  help+=$(timeout 20 "$program" "${arguments[@]}") || { echo "$program $run failed" >&2; exit 1; }
  help+=$'\n'
done
from_help=$(printf '%s\n' "$help" | grep -E '^ {1,8}-' | sed -E 's/^ +//; s/ {2,}.*//' | names || true)
from_page=$(sed -n '/^# OPTIONS/,/^# /p' "$page" | grep '^\*-' | names || true)

if [ -z "$from_help" ] || [ -z "$from_page" ]; then
  echo "no options found (--help: '$from_help', page: '$from_page')" >&2
  exit 1
fi
if [ "$from_help" != "$from_page" ]; then
  echo "$(basename "$page") and $(basename "$program") --help list other options (- help, + page):"
  diff <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page") | grep '^[<>]' | sed 's/^</-/; s/^>/+/'
  exit 1
fi
echo "$(basename "$program"): $(echo $from_help)"
