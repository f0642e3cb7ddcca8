#!/usr/bin/env bash
# docs-test.sh DOCS: the generated manual pages render without a warning and
# the bash completion completes subcommands, options and files.
set -euo pipefail
docs="$1"
fail() { echo "docs: $*" >&2; exit 1; }

for page in "$docs"/*.1; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
LC_ALL=C.UTF-8 man -l "$docs/qdg-cli.1" 2>/dev/null | grep -q 'backtest' || fail "qdg-cli(1) lists no backtest"

# shellcheck source=/dev/null
source "$docs/qdg-cli.bash"
complete -p qdg-cli | grep -q -- '-F _qdg_cli' || fail "no completion registered for qdg-cli"
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _qdg_cli
    printf '%s\n' "${COMPREPLY[@]}"
}
[ "$(complete_words qdg-cli bac)" = "backtest" ] || fail "qdg-cli bac does not complete to backtest"
complete_words qdg-cli ba | grep -qx backtest || fail "qdg-cli ba does not offer backtest"
options="$(complete_words qdg-cli backtest --)"
for o in --project --last --random --walk-forward --help; do
    grep -qx -- "$o" <<< "$options" || fail "backtest's options lack $o"
done
complete_words qdg-cli db de | grep -qx demo || fail "db de does not complete to demo"
# An option that takes a file completes file names.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/week.zcp"
[ "$(complete_words qdg-cli backtest --project "$tmp/we")" = "$tmp/week.zcp" ] || fail "--project completes no file"
echo "docs: passed"
