#!/usr/bin/env bash
# What a build's steps cost, from its .ninja_log: the total of every step's own time (core-seconds) by kind
# (compiling test code, compiling the rest, precompiled headers, linking, generators), then the slowest steps.
# Run it after a full build from scratch: ninja logs a step only when it runs.
#
#   scripts/build-costs.sh [BUILD_DIR] [COUNT]      defaults: build/sanitize, 25
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/sanitize}"
count="${2:-25}"
log="$build/.ninja_log"
[ -f "$log" ] || { echo "no $log: build there first" >&2; exit 2; }

# One line per step: seconds, kind, output. A step with several outputs is logged once per output with the
# same times and hash; a step that ran again is logged again, and only its last run counts.
steps=$(awk -F'\t' '
  /^#/ { next }
  { latest[$4] = $1 "\t" $2 "\t" $5 }
  END {
    for (output in latest) {
      split(latest[output], field, "\t")
      step = latest[output]
      if (step in seen) continue
      seen[step] = 1
      if (output ~ /cmake_pch\.hxx\.(pch|gch)$/) kind = "precompiled headers"
      else if (output ~ /\.o$/ && output ~ /(\/tests?\/|_tests?\.dir\/|testing)/) kind = "compiling test code"
      else if (output ~ /\.o$/) kind = "compiling the rest"
      else if (output ~ /\.(so|dll|exe|hdi|a)$/ || output ~ /(^|\/)(out|tests|bench)\/[^.\/]+$/) kind = "linking"
      else kind = "generators and copies"
      printf "%.3f\t%s\t%s\n", (field[2] - field[1]) / 1000, kind, output
    }
  }' "$log" | sort -t$'\t' -k1,1gr)

awk -F'\t' '
  { total[$2] += $1; steps[$2]++; all += $1 }
  END {
    printf "%.0f core-seconds (%.1f core-minutes) in all\n", all, all / 60
    for (kind in total) printf "  %8.1f s  %5.1f%%  %5d steps  %s\n", total[kind], 100 * total[kind] / all, steps[kind], kind
  }' <<<"$steps"
echo "slowest $count steps (seconds):"
head -n "$count" <<<"$steps" | awk -F'\t' '{ printf "  %8.1f  %s\n", $1, $3 }'
