#!/usr/bin/env bash
# sanitizer-build.sh DIR NODE_PREFIX: configures and builds the AddressSanitizer +
# UndefinedBehaviorSanitizer build (clang, no recovery) with the libFuzzer targets into DIR,
# the build that scripts/test.sh tests and scripts/fuzz.sh fuzzes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTREFOILKNOTS_SANITIZE=ON -DTREFOILKNOTS_FUZZ=ON -DTREFOILKNOTS_BENCH=OFF -DTREFOILKNOTS_NODE_PREFIX="$2"
