#!/usr/bin/env bash
# The end-to-end prints in a Release build, as users run them: the print road through the printer-interface
# DLL, the printing program, prints through the engine, and the README's main job in vector and raster mode.
#
#   scripts/test-release.sh [--build-only]
#
# --build-only builds all of it and runs nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/release"
end_to_end_tests=(jivfykpui_tests jivfyk_device_tests winplat_gdi_dc_tests)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target "${end_to_end_tests[@]}"
if [ "${1:-}" = --build-only ]; then
  exec "$here/scripts/print-sample.sh" --build-only
fi
(IFS='|'; cd "$build" && ctest --output-on-failure -j "$(nproc)" -R "^(${end_to_end_tests[*]})\$")

for mode in "" --raster; do
  "$here/scripts/print-sample.sh" $mode
done
