#!/usr/bin/env bash
# Prints the sanitizer reports that the test programs and every process they started wrote into a folder (the
# sanitizers' log_path, one file per process), and fails when there is any.
#
#   scripts/sanitizer-reports.sh FOLDER
set -euo pipefail
folder="${1:?usage: $0 FOLDER}"
shopt -s nullglob
reports=("$folder"/*)
((${#reports[@]} == 0)) && exit 0
for report in "${reports[@]}"; do
  echo "==== sanitizer report $(basename "$report")" >&2
  cat "$report" >&2
done
echo "${#reports[@]} process(es) wrote a sanitizer report." >&2
exit 1
