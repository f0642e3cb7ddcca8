#!/usr/bin/env bash
# The short tour of an installed qdg: tour.sh PREFIX [SCRATCH]. The prefix is
# made read-only first; the programs must work from it and write only in the
# user's folders (a fresh HOME and XDG folders below SCRATCH).
set -euo pipefail
prefix="$(cd "$1" && pwd)"
scratch="${2:-$(mktemp -d)}"
mkdir -p "$scratch"
bin="$prefix/bin"
fail() { echo "tour: $*" >&2; exit 1; }

chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
listing > "$scratch/before"

export HOME="$scratch/home"
mkdir -p "$HOME"
unset QDG_DATA_DIR QDG_APP_DIR XDG_CONFIG_HOME XDG_CACHE_HOME
export XDG_DATA_HOME="$scratch/xdg-data"
data="$XDG_DATA_HOME/qxnet/qdg"
work="$scratch/work"
mkdir -p "$work"

"$bin/qdg-cli" --version | grep -q '^qdg-cli ' || fail "--version"
[ "$("$bin/qdg-cli" info '0(12)2(01)32(23)(02)' | tail -n 1)" != "" ] || fail "info"
"$bin/qdg-cli" generate --chip '(01)(12)0(123)1(01)22' "$work/bets.zsf" >/dev/null || fail "generate"
# A project with one filter row (the settings files are GB18030).
printf '[投注]\r\n彩票期号=2025020\r\n[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:0~7\r\n' |
    iconv -f UTF-8 -t GB18030 > "$work/week.zcp"
"$bin/qdg-cli" filter --project "$work/week.zcp" "$work/bets.zsf" "$work/kept.txt" >/dev/null || fail "filter"
[ -s "$work/kept.txt" ] || fail "filter kept nothing"
football="$prefix/share/qdg/football/matches.csv"
if [ -f "$football" ]; then
    "$bin/qdg-cli" db import-matches "$football" >/dev/null || fail "db import-matches"
    "$bin/qdg-cli" db demo >/dev/null || fail "db demo"
    [ -n "$("$bin/qdg-cli" db issues --limit 1)" ] || fail "no demo issue"
else
    # Built without the shared league results: an empty database with its schema.
    "$bin/qdg-cli" db init >/dev/null || fail "db init"
fi
[ -f "$data/Data/qdg.db" ] || fail "the database is not in the user's data folder"

# The window program: it starts offscreen on a fresh data folder, builds the
# demo database there on its first start and keeps its settings in ~/.config.
if [ -x "$bin/qdg" ]; then
    export XDG_DATA_HOME="$scratch/xdg-window"
    rm -f "$HOME/.config/qxnet/qdg/qdg.ini" # qdg-cli's; the window must make its own
    QT_QPA_PLATFORM=offscreen "$bin/qdg" > "$scratch/qdg.log" 2>&1 &
    qdg=$!
    ready() {
        [ -f "$HOME/.config/qxnet/qdg/qdg.ini" ] && [ -f "$XDG_DATA_HOME/qxnet/qdg/Data/qdg.db" ] &&
            { [ ! -f "$football" ] || [ -n "$("$bin/qdg-cli" db issues --limit 1 2>/dev/null)" ]; }
    }
    for _ in $(seq 1 120); do
        ready && break
        kill -0 "$qdg" 2>/dev/null || break
        sleep 0.5
    done
    alive=yes
    kill -0 "$qdg" 2>/dev/null || alive=no
    kill "$qdg" 2>/dev/null || true
    wait "$qdg" 2>/dev/null || true
    [ "$alive" = yes ] || { cat "$scratch/qdg.log" >&2; fail "qdg ended by itself"; }
    [ -f "$XDG_DATA_HOME/qxnet/qdg/Data/qdg.db" ] || fail "qdg made no database in the user's data folder"
    [ -f "$HOME/.config/qxnet/qdg/qdg.ini" ] || fail "qdg kept no settings in ~/.config"
    ready || fail "qdg's first start built no demo database"
fi

listing > "$scratch/after"
diff "$scratch/before" "$scratch/after" >&2 || fail "something was written into the prefix"
echo "tour: passed"
