#!/usr/bin/env bash
# bench_choice_test.sh SOURCE WORK: an ordinary configure on a machine without the benchmarks'
# comparison libraries leaves the benchmarks out and says which are missing; asking for the
# benchmarks there fails and says why; with the libraries they are built. The libraries are
# hidden from the finds rather than removed: Google Benchmark and libpng by disabling their
# packages, libspng by an empty pkg-config search path, stb by ignoring the system's include
# folder (which only this small project's search for stb uses).
set -euo pipefail
source="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAIL: $*"
    exit 1
}
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON
    -DCMAKE_IGNORE_PATH=/usr/include)
# configure NAME [options...]: configures the choice project into WORK/NAME, output in NAME.log.
configure() {
    local name="$1"
    shift
    cmake -S "$source/tests/install/bench_choice" \
        -B "$work/$name" -DDEMO_SOURCE="$source" "$@" > "$work/$name.log" 2>&1
}

PKG_CONFIG_LIBDIR=/nonexistent configure hidden-auto "${hidden[@]}" || { cat "$work/hidden-auto.log"; fail "configure without the libraries"; }
grep -q -- "-- Benchmarks: off, not found: Google Benchmark (libbenchmark-dev), libpng (libpng-dev), libspng (libspng-dev), stb (libstb-dev)" \
    "$work/hidden-auto.log" || { cat "$work/hidden-auto.log"; fail "the message without the libraries"; }
grep -q "DEMO_BUILD_BENCH=OFF" "$work/hidden-auto.log" || fail "benchmarks chosen without the libraries"
echo "ok: without the libraries the benchmarks are left out, and configure says why"

if PKG_CONFIG_LIBDIR=/nonexistent configure hidden-on "${hidden[@]}" -DDEMO_BENCH=ON; then
    fail "DEMO_BENCH=ON was accepted without the libraries"
fi
grep -q "TREFOILKNOTS_BENCH=ON, but the benchmarks' comparison libraries" \
    "$work/hidden-on.log" || { cat "$work/hidden-on.log"; fail "the message for DEMO_BENCH=ON"; }
echo "ok: DEMO_BENCH=ON without the libraries fails and says why"

configure found || { cat "$work/found.log"; fail "configure with the libraries"; }
grep -q -- "-- Benchmarks: on" "$work/found.log" && grep -q "DEMO_BUILD_BENCH=ON" "$work/found.log" ||
    { cat "$work/found.log"; fail "the benchmarks left out with the libraries found"; }
configure off -DDEMO_BENCH=OFF || fail "configure with DEMO_BENCH=OFF"
grep -q "DEMO_BUILD_BENCH=OFF" "$work/off.log" || fail "DEMO_BENCH=OFF built the benchmarks"
echo "ok: with the libraries they are built unless DEMO_BENCH=OFF"
