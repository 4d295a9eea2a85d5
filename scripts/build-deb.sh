#!/usr/bin/env bash
# Builds the programs (the optimised build, build/release, as scripts/run.sh makes it) and packs
# them as a Debian package into build/ (DEMO_BUILD_ROOT): build/trefoilknots_VERSION_ARCH.deb,
# checked by lintian. Install it with: sudo apt install ./build/trefoilknots_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${DEMO_BUILD_ROOT:-$root/build}"
bash "$root/scripts/install-deps.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-deb.txt"
bash "$root/scripts/build.sh" "$out/release" -DCMAKE_BUILD_TYPE=Release
deb="$(bash "$root/scripts/pack-deb.sh" "$out/release" "$out")"
echo "Debian package: $deb"
