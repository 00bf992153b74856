#!/usr/bin/env bash
# korventa's bash completion through bash-completion's own machinery: the script is sourced
# after bash_completion, registered with complete, and its function is called with the
# COMP_WORDS and COMP_CWORD that readline gives for a line (each '=' and ':' a word of its
# own, as COMP_WORDBREAKS has them). Usage: CompletionTest.sh KORVENTA COMPLETION-SCRIPT
set -u
program=$1 script=$2
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed"; exit 1; }
source "$script"
PATH=$(dirname "$program"):$PATH
failures=0

[[ "$(complete -p korventa)" == "complete -F _korventa korventa" ]] || { echo "not registered"; failures=1; }

# The completions of LINE (the cursor at its end), one [word] each.
complete_line() {
    local line=$1
    COMP_LINE=$line COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$(sed -e 's/\\ /\x01/g; s/\([=:]\)/ \1 /g' <<<"$line")"
    COMP_WORDS=("${COMP_WORDS[@]//$'\x01'/\\ }")
    [[ "$line" == *" " || "$line" == *[=:] ]] && [[ "$line" != *[=:] ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _korventa korventa "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '[%s]' "${COMPREPLY[@]}"
}

expect() {
    local got
    got=$(complete_line "$1")
    if [[ "$got" != "$2" ]]; then
        echo "FAIL: '$1' completes to $got, expected $2"
        failures=$((failures + 1))
    fi
}

expect "korventa st" "[status]"
expect "korventa --simulate=kv4470 st" "[status]"
expect "korventa --simulate=kv4470:link=full --json st" "[status]"
expect "korventa --sim-log sim.log --simulate se" "[set]"
expect "korventa --sim" "[--simulate][--simulate=][--sim-log]"
expect "korventa --simulate=kv4470,kv65" "[kv4470,kv6581][kv4470,kv6580]"
expect "korventa keys kv4" "[kv4470]"
expect "korventa keys KV6" "[KV6581][KV6580]"
expect "korventa set ov" "[overlays=]"
expect "korventa set overlays=" "[ON][OFF][Delay\\ 5\\ seconds]"
expect "korventa set --all overlays=of" "[OFF]"
expect "korventa set colour-space=YUV\\ 4:" "[2:2][4:4]"
expect "korventa set aspect-ratio=16:" "[9]"
expect "korventa set vertical-margin=" "[]"
expect "korventa load -" "[--help][--json][-d][--device][--all][--model][-j][--jobs][--simulate][--simulate=][--sim-log][--trace][--replay]"
expect "korventa load --model K" "[KV4470][KV6581]"
expect "korventa help si" "[simulate]"
expect "korventa custom " "[1][2]"
exit $((failures > 0))
