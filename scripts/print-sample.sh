#!/usr/bin/env bash
# The package's main job end to end: installs the driver and a printer in a fresh machine root, prints the
# built-in sample page (lines, curves, fills, hatches, text, an image) through the graphics engine stand-in and
# the driver, and says where the print data went.
#
#   scripts/print-sample.sh [--raster]
#
# Vector output (HP-GL/2) by default; --raster prints the page as PCL raster bands.
set -euo pipefail

mode=vector
case "${1:-}" in
  "") ;;
  --raster) mode=raster ;;
  *) echo "usage: scripts/print-sample.sh [--raster]" >&2; exit 2 ;;
esac

project=$(cd "$(dirname "$0")/.." && pwd)
"$project/scripts/install-deps.sh"

build=$project/build/release
# Once configured, the build re-configures itself when a build file changes.
[ -f "$build/build.ninja" ] || cmake -S "$project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target jivfyk jivfykmui jivfykpui jivfyksui jivfykxml jivfykcom jivfyknet jivfykkmi jivfykulvo \
  jivfykux1v6 languages winplat_printui winplat_print demo_output_mode definition_fixtures >/dev/null
out=$build/out

# A fresh machine: registry, spooler and folders live under this root.
export WINPLAT_ROOT=$build/demo-root
rm -rf "$WINPLAT_ROOT"

# The driver as an installer sets it up: the graphics DLL, the printer interface DLL as the configuration
# file with the user-interface and device-settings DLLs behind it, the accounting DLL, the backchannel
# component with the reachability DLL, the controller client API, the web-service client and the RPC client
# library that query the printer, the language DLLs, and the definition file of a colour model.
printer="Wide-format colour plotter"
definition=$build/tests/definition_fixtures/colour_model.def
"$out/winplat-printui" add-driver "$printer" "$out/jivfyk.dll" "$out/jivfykpui.dll" "$definition" \
  "$out/jivfykmui.dll" "$out/jivfyksui.dll" "$out/jivfykxml.dll" "$out/jivfykcom.dll" "$out/jivfyknet.dll" "$out/jivfykkmi.dll" \
  "$out/jivfykulvo.dll" "$out/jivfykux1v6.dll" "$out"/jivfykl*.dll
"$out/winplat-printui" add-printer "$printer" "$printer"
"$out/demo-output-mode" "$printer" "$mode"

"$out/winplat-print" "$printer" --document "Sample page" --output 'C:\sample-page.plt'
data=$WINPLAT_ROOT/c/sample-page.plt
if [ ! -s "$data" ]; then
  echo "No print data reached $data." >&2
  exit 1
fi
echo "Printed the sample page in $mode mode on \"$printer\"."
echo "Print data: $data ($(stat -c %s "$data") bytes)"
