#!/usr/bin/env bash
# The package's main job end to end: on a fresh machine root the package's own setup program installs the
# driver and a printer, then the built-in sample page (lines, curves, fills, hatches, text, an image) is
# printed on it through the graphics engine stand-in and the driver, and the script says where the print
# data went.
#
#   scripts/print-sample.sh [--raster] [--direct] [--build-only]
#
# Vector output (HP-GL/2) by default; --raster prints the page as PCL raster bands. The setup distribution
# is copied to "C:\Setup" and Dorvan.exe runs an express installation under a scripted run: the first model
# of the model list (no printer answers on this network), on the port the setup recommends. --direct sets
# the driver and the printer up through winplat-printui instead, as an administrator would by hand.
# --build-only builds what the chosen road needs and prints nothing.
# PRINT_SAMPLE_BUILD names another build folder to use (default build/release).
set -euo pipefail

mode=vector
road=installer
build_only=false
for argument in "$@"; do
  case "$argument" in
    --raster) mode=raster ;;
    --direct) road=direct ;;
    --build-only) build_only=true ;;
    *) echo "usage: scripts/print-sample.sh [--raster] [--direct] [--build-only]" >&2; exit 2 ;;
  esac
done

project=$(cd "$(dirname "$0")/.." && pwd)
"$project/scripts/install-deps.sh"

build=${PRINT_SAMPLE_BUILD:-$project/build/release}
# Once configured, the build re-configures itself when a build file changes.
[ -f "$build/build.ninja" ] || cmake -S "$project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(winplat_print demo_output_mode demo_printers definition_fixtures)
if [ "$road" = installer ]; then
  targets+=(setup_distribution)
else
  targets+=(jivfyk jivfykmui jivfykpui jivfyksui jivfykxml jivfykcom jivfyknet jivfykkmi jivfykulvo jivfykux1v6
            languages winplat_printui)
fi
cmake --build "$build" --target "${targets[@]}" >/dev/null
if "$build_only"; then exit 0; fi
out=$build/out

# A fresh machine: registry, spooler and folders live under this root.
export WINPLAT_ROOT=$build/demo-root
rm -rf "$WINPLAT_ROOT"

if [ "$road" = installer ]; then
  mkdir -p "$WINPLAT_ROOT/c"
  cp -r "$build/setup" "$WINPLAT_ROOT/c/Setup"
  session=$WINPLAT_ROOT/setup-session.log
  # The program takes its Windows command line as a Windows parent passes it, quotes included. Its exit code
  # tells only whether the command line was accepted; which printer it installed tells the outcome. A run that
  # hangs (a dialog the script does not know waits for a user) is ended.
  setup_status=0
  WINPLAT_UI_SCRIPT=$project/tests/integration/setup_scripts/express_model_list.script \
    WINPLAT_COMMAND_LINE='C:\Setup\Dorvan.exe /cmd "-i" /res "C:\Setup" /x86 "C:\Setup\x86\oemsetup.inf" /x64 "C:\Setup\x64\oemsetup.inf"' \
    timeout 600 "$WINPLAT_ROOT/c/Setup/Dorvan.exe" 2>"$session" || setup_status=$?
  if [ "$setup_status" -eq 124 ]; then
    echo "The setup program did not end within 600 s (its messages: $session)." >&2
    exit 1
  fi
  setup_log=$WINPLAT_ROOT/c/windows/temp/jivsetup_fyk.log
  IFS=$'\t' read -r printer port < <("$out/demo-printers") || true
  if [ -z "${printer:-}" ]; then
    echo "The setup program installed no printer (its messages: $session; its log: $setup_log)." >&2
    exit 1
  fi
  echo "The setup program installed the printer \"$printer\" on the port \"$port\"."
else
  # The driver as an installer sets it up: the graphics DLL, the printer interface DLL as the configuration
  # file with the user-interface and device-settings DLLs behind it, the accounting DLL, the backchannel
  # component with the reachability DLL, the controller client API, the web-service client and the RPC client
  # library that query the printer, the language DLLs, and the definition file of a colour model.
  printer="Wide-format colour plotter"
  definition=$build/tests/definition_fixtures/colour_model.def
  "$out/winplat-printui" add-driver "$printer" "$out/jivfyk.dll" "$out/jivfykpui.dll" "$definition" \
    "$out/jivfykmui.dll" "$out/jivfyksui.dll" "$out/jivfykxml.dll" "$out/jivfykcom.dll" "$out/jivfyknet.dll" \
    "$out/jivfykkmi.dll" "$out/jivfykulvo.dll" "$out/jivfykux1v6.dll" "$out"/jivfykl*.dll
  "$out/winplat-printui" add-printer "$printer" "$printer"
fi
"$out/demo-output-mode" "$printer" "$mode"

"$out/winplat-print" "$printer" --document "Sample page" --output 'C:\sample-page.plt'
data=$WINPLAT_ROOT/c/sample-page.plt
if [ ! -s "$data" ]; then
  echo "No print data reached $data." >&2
  exit 1
fi
echo "Printed the sample page in $mode mode on \"$printer\"."
echo "Print data: $data ($(stat -c %s "$data") bytes)"
