#!/usr/bin/env bash
# meshgen.exe in a console whose code page is 437, as on most Western Windows systems: the
# names it prints, on standard output and standard error, read as they were given, and the
# console's code page is 437 again afterwards. Wine's console on a terminal (script gives it
# one) shows what the console holds. Needs MESHGEN (meshgen.exe), WINE_RUN and WINE_PREFIXES.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- the console showed ---" >&2
    cat "$work/shown" >&2
    exit 1
}

cd "$work"
commands="chcp 437 & meshgen.exe torus --sectors 3 --sides 2 -o Knöt€.stl"
commands+=" & meshgen.exe torus -o Zöpfe\\ü.stl & chcp"
cp "$MESHGEN" meshgen.exe
timeout 120 script -qec "'$WINE_RUN' '$WINE_PREFIXES' cmd /c '$commands'" /dev/null \
    </dev/null >"$work/console" 2>&1 || { cat "$work/console"; exit 1; }
# The console draws with terminal escapes and moves the cursor over blanks: compare the text
# without either.
sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console" | tr -d '\r ' | grep -v '^$' >"$work/shown"
cat >"$work/want" <<'LINES'
Activecodepage:437
meshgen:wrote'Knöt€.stl':torus,12vertices,12triangles
meshgen:cannotwrite'Zöpfe\ü.stl':Nosuchfileordirectory
Activecodepage:437
LINES
cmp -s "$work/want" "$work/shown" || fail "not what was printed, or not in code page 437 afterwards"
[ -f "$work/Knöt€.stl" ] || fail "no file Knöt€.stl"
echo "ok: in code page 437 the names read as given, and the code page is 437 again afterwards"
