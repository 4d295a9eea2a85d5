#!/usr/bin/env bash
# run_configure_test.sh SOURCE WORK: the configure that scripts/run.sh makes (no tests, no
# benchmarks) looks for nothing that only the tests and the benchmarks need, so that it works on
# a machine that has only the run list's packages: no GoogleTest, Google Benchmark, libpng,
# libspng, stb or Debian's Python for the mesh readers is searched for, let alone required.
# Each search would leave its answer in the cache, found or not.
set -euo pipefail
source="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
if ! cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTREFOILKNOTS_BUILD_TESTS=OFF \
    -DTREFOILKNOTS_BENCH=OFF >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    echo "FAIL: the run configure failed"
    exit 1
fi
searched="$(grep -E '^(GTest_DIR|GTEST_[A-Z_]*|benchmark_DIR|PNG_[A-Z_]*|STB_INCLUDE_DIR|SPNG_[A-Z_]*|DEBIAN_PYTHON3|PKG_CONFIG_SPNG[A-Z_]*)[:=]' \
    "$work/build/CMakeCache.txt" || true)"
if [ -n "$searched" ]; then
    echo "FAIL: the run configure looked for what only tests and benchmarks need:"
    echo "$searched"
    exit 1
fi
grep -q -- "-- Benchmarks: off (TREFOILKNOTS_BENCH=OFF)" "$work/configure.log" ||
    { cat "$work/configure.log"; echo "FAIL: no word on the benchmarks"; exit 1; }
echo "ok: the run configure looks for no test or benchmark library"
