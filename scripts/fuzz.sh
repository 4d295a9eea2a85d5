#!/usr/bin/env bash
# fuzz.sh SECONDS [NAME...]: runs every fuzzer of the project (or only those named) for SECONDS
# each, all at once, one process each, in the sanitizer build (built first if it is missing or
# out of date). Each fuzzer keeps
# its corpus in the build tree, BUILD/fuzz-corpus/NAME, from one run to the next: the seeds are
# written into it before every run, the inputs it finds stay. Crashes and other findings go to
# BUILD/fuzz-corpus/NAME.findings/, the fuzzer's output to BUILD/fuzz-corpus/NAME.log.
# BUILD is DEMO_BUILD_ROOT, or build/ in the tree. Exits 1 if any fuzzer found something.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
seconds="${1:-}"
shift || true
only=("$@")
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 SECONDS [NAME...]" >&2
    exit 2
fi

# One line a fuzzer: its name, its program in the sanitizer build, its seeds ("-" for none: the
# command that writes them into the folder given last, or dir:FOLDER for a folder of seeds that
# the build writes), and libFuzzer options of its own ("-" for none, commas between several).
# A new fuzzer is one more line.
fuzzers=(
    "png_decode        tests/image/png_decode_fuzz                tests/image/png_fuzz_seeds  -"
    "png_differential  tests/image/png_differential_fuzz          tests/image/png_fuzz_seeds  -"
    "png_round_trip    tests/image/png_round_trip_fuzz            -                           -max_len=16386"
    "text_descriptor   tests/text/text_descriptor_fuzzer          tests/text/text_fuzz_seeds  -max_len=4096"
    "meshgen_cli       tests/tools/meshgen/meshgen_cli_fuzzer     dir:tests/tools/meshgen/meshgen-cli-seeds  -timeout=30,-max_len=512"
    "mesh_writers      tests/meshwriters/mesh_writers_fuzzer      -                           -timeout=30,-max_len=2048"
)

build="$out/sanitize"
bash "$root/scripts/install-deps.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-test.txt"
bash "$root/scripts/install-node-tools.sh" "$out/node"
bash "$root/scripts/sanitizer-build.sh" "$build" "$out/node"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
corpora="$out/fuzz-corpus"
mkdir -p "$corpora"
names=()
pids=()
for line in "${fuzzers[@]}"; do
    read -r name program seeds options <<< "$line"
    if [[ ${#only[@]} -gt 0 && " ${only[*]} " != *" $name "* ]]; then
        continue
    fi
    corpus="$corpora/$name"
    findings="$corpora/$name.findings"
    mkdir -p "$corpus" "$findings"
    if [[ "$seeds" == dir:* ]]; then
        cp -p "$build/${seeds#dir:}"/* "$corpus"/
    elif [[ "$seeds" != "-" ]]; then
        "$build/$seeds" "$corpus"
    fi
    extra=()
    if [[ "$options" != "-" ]]; then
        IFS=, read -r -a extra <<< "$options"
    fi
    "$build/$program" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
        -artifact_prefix="$findings/" "${extra[@]}" "$corpus" > "$corpora/$name.log" 2>&1 &
    names+=("$name")
    pids+=("$!")
done
if [[ ${#names[@]} -eq 0 ]]; then
    echo "$0: no fuzzer named ${only[*]}" >&2
    exit 2
fi
echo "fuzzing ${names[*]} for $seconds s each; output in $corpora/NAME.log"

failed=0
for i in "${!pids[@]}"; do
    name="${names[$i]}"
    status=0
    wait "${pids[$i]}" || status=$?
    log="$corpora/$name.log"
    runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    coverage="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)"
    corpus_size="$(find "$corpora/$name" -type f | wc -l)"
    if [[ "$status" -eq 0 ]]; then
        echo "$name: ok, ${runs:-?} runs, ${coverage:-no coverage line}, $corpus_size inputs in the corpus"
    else
        echo "$name: FAILED (status $status), findings in $corpora/$name.findings/, see $log"
        failed=1
    fi
done
exit "$failed"
