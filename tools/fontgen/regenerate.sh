#!/usr/bin/env bash
# regenerate.sh [BUILD_DIR]: rebuilds text/src/BuiltInFont.cpp from Liberation Mono Regular and
# writes the sheet as BUILD_DIR/font-sheet.png (four times enlarged) for a look.
# Needs the Debian packages libfreetype-dev (so CMake builds the fontgen target),
# fonts-liberation2 and clang-format; imagemagick for the picture.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/release}"
font=/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
if [ ! -f "$font" ]; then
    echo "missing $font: install fonts-liberation2" >&2
    exit 1
fi
[ -f "$build/CMakeCache.txt" ] || bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target fontgen
"$build/tools/fontgen/fontgen" "$font" "$root/text/src/BuiltInFont.cpp" "$build/font-sheet.pgm"
clang-format -i "$root/text/src/BuiltInFont.cpp"
if command -v convert > /dev/null; then
    convert "$build/font-sheet.pgm" -scale 400% "$build/font-sheet.png"
    echo "sheet: $build/font-sheet.png"
fi
