#!/usr/bin/env bash
# headers_test.sh BUILD WORK CXX: installs the libraries of the build tree BUILD into a prefix
# below WORK and compiles every installed header on its own, as the only include of a file, as
# C++17 and as C++20, with the warnings a careful user turns on. A header that needs something
# it does not include, a newer standard than C++17, or that warns, fails here.
set -euo pipefail
build="$1" work="$2" cxx="$3"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

headers="$(cd "$prefix/include" && find trefoilknots -name '*.h' | sort)"
[ -n "$headers" ] || { echo "FAIL: no headers were installed"; exit 1; }
for header in $headers; do
    for std in 17 20; do
        source="$work/$(echo "$header" | tr / _).c++$std.cpp"
        printf '#include <%s>\n' "$header" > "$source"
        printf '%s %s\n' "$std" "$source"
    done
done > "$work/cases"
export CXX_UNDER_TEST="$cxx" PREFIX="$prefix"
# shellcheck disable=SC2016
xargs -P 4 -L 1 sh -c '"$CXX_UNDER_TEST" -std=c++$0 -Wall -Wextra -Werror -Wshadow -pedantic \
    -fsyntax-only -I"$PREFIX/include" "$1" > "$1.log" 2>&1 || echo "$0 $1" >> "$1.failed"' \
    < "$work/cases"
failed=0
for log in "$work"/*.failed; do
    [ -e "$log" ] || continue
    failed=$((failed + 1))
    echo "FAIL: $(cat "$log")"
    cat "${log%.failed}.log"
done
[ "$failed" -eq 0 ] || { echo "FAIL: $failed of $(wc -l < "$work/cases") header compiles"; exit 1; }
echo "ok: $(echo "$headers" | wc -l) installed headers compile on their own as C++17 and C++20"
