#!/usr/bin/env bash
# Installs what is needed, builds everything with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (whose checks include calls through a function pointer of the wrong type) and runs every test; then builds
# with g++ in Release, as users run it, and runs there the end-to-end prints: the print road, the printing
# program and the README's main job in both modes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build/sanitize}"
"$here/scripts/install-deps.sh" clang libclang-rt-14-dev lld

# The Release build runs beside the sanitizer build at the lowest priority, so it takes only what that build
# and its tests leave idle (the final links, tests that wait); its prints run after the sanitizer tests.
release_log="$here/build/release-build.log"
mkdir -p "$here/build"
# In a process group of its own (job control), so that a failure here ends its compilers too; not in a session
# of its own, where the kernel's per-session scheduling would give it an equal share whatever its priority.
set -m
nice -n 19 "$here/scripts/test-release.sh" --build-only >"$release_log" 2>&1 </dev/null &
release_build=$!
set +m
trap 'kill -- "-$release_build" 2>/dev/null || true' EXIT

# Line tables are all the sanitizers' reports need of debug information, and lld links the large instrumented
# binaries several times faster than the default linker; both keep the run within its time on two cores.
linker=-fuse-ld=lld
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWINPLAT_SANITIZE=ON -DWINPLAT_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_EXE_LINKER_FLAGS=$linker -DCMAKE_SHARED_LINKER_FLAGS=$linker -DCMAKE_MODULE_LINKER_FLAGS=$linker
cmake --build "$build"
# Every process writes its sanitizer reports to a file of its own, named after its program: a child started
# without a console has no standard error to show them on, and not every caller reads its exit code. Any report
# fails the run. The runtime's interception of __tls_get_addr takes some of glibc's dynamic TLS blocks for blocks
# of an old glibc layout and reads a bogus range out of them, on which the leak check's thread scan crashes; the
# blocks themselves are heap blocks the thread's TLS reaches, scanned without it.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
report_files="log_path=$reports/report:log_exe_name=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}:$report_files"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:$report_files"
# A leak the tests' suppressions name is known: the count of suppressed leaks is no report.
export LSAN_OPTIONS="${LSAN_OPTIONS:-print_suppressions=0}"
tests_passed=true
(cd "$build" && ctest --output-on-failure -j "$(nproc)") || tests_passed=false
"$here/scripts/sanitizer-reports.sh" "$reports"
$tests_passed

if ! wait "$release_build"; then
  cat "$release_log" >&2
  echo "The Release build failed." >&2
  exit 1
fi
trap - EXIT
"$here/scripts/test-release.sh"
