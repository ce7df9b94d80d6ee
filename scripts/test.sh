#!/usr/bin/env bash
# Installs what is missing, builds and runs every test of tarvo:
#   1. the release build: unit tests, the declaration check and the SQL tests through the real
#      embedded Firebird server;
#   2. the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the concurrent tests under ThreadSanitizer;
#   4. each libFuzzer harness for a short budget (TARVO_FUZZ_SECONDS, default 10 seconds); the
#      harness over every entry point longer (TARVO_FUZZ_ALL_SECONDS, default 60 seconds);
#   5. the sweep: every declared function called through the embedded server, in both forms;
#   6. a private Firebird server over TCP: install, grants, real clients, switching forms;
#   7. for each Firebird tree of TARVO_FIREBIRD_ROOTS (colon-separated; official Firebird 4 or 5
#      trees, such as /opt/firebird): the tests that run through an engine (CTest label "engine":
#      the SQL tests of both forms and both text profiles, the names, the time zones, the
#      declaration scripts, the bench's smoke test, the load test) and the server test, against that
#      tree. Without it, the suite says that it tested Firebird 3 alone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${TARVO_FUZZ_SECONDS:-10}
fuzz_all_seconds=${TARVO_FUZZ_ALL_SECONDS:-60}
IFS=: read -r -a fb_roots <<< "${TARVO_FIREBIRD_ROOTS:-}"
for r in "${fb_roots[@]}"; do
    [ -x "$r/bin/firebird" ] || { echo "TARVO_FIREBIRD_ROOTS: $r is no Firebird tree (no bin/firebird)" >&2; exit 1; }
done

step() { printf '\n==== %s\n' "$*"; }

step "release build"
"$top/scripts/setup.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j "$jobs"

step "sanitizer build (address, undefined)"
"$top/scripts/setup.sh" "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=address,undefined -DTARVO_BENCH=OFF
cmake --build "$top/build-asan" -j "$jobs" --target tarvo_unit_tests

step "thread sanitizer build"
"$top/scripts/setup.sh" "$top/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=thread -DTARVO_BENCH=OFF
cmake --build "$top/build-tsan" -j "$jobs" --target tarvo_unit_tests

step "fuzz build (clang, libFuzzer)"
"$top/scripts/setup.sh" "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTARVO_FUZZ=ON -DTARVO_TESTS=OFF -DTARVO_BENCH=OFF
cmake --build "$top/build-fuzz" -j "$jobs"

step "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$top/build-asan" -L unit -j "$jobs" --output-on-failure

step "concurrent tests under ThreadSanitizer"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    "$top/build-tsan/tests/tarvo_unit_tests" --gtest_filter='*Concurrent*' --gtest_brief=1

step "fuzzing, ${fuzz_seconds}s per harness (all_functions ${fuzz_all_seconds}s)"
for harness in "$top"/build-fuzz/fuzz/fuzz_*; do
    [ -x "$harness" ] || continue
    name=$(basename "$harness")
    corpus=$top/build-fuzz/corpus/$name
    mkdir -p "$corpus"
    seconds=$fuzz_seconds
    [ "$name" = fuzz_all_functions ] && seconds=$fuzz_all_seconds
    seeds=()
    [ -d "$top/fuzz/corpus/${name#fuzz_}" ] && seeds=("$top/fuzz/corpus/${name#fuzz_}")
    echo "-- $name (${seconds}s)"
    "$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" "${seeds[@]}" 2>&1 | tail -n 3
done

step "release build: unit, declaration and SQL tests"
ctest --test-dir "$top/build" -j "$jobs" --output-on-failure

step "sweep of every declared function through the embedded server, both forms"
python3 "$top/tests/sweep/sweep.py" --build "$top/build"

step "a private Firebird server over TCP: install, grants, real clients, switching forms"
"$top/tests/server/run.sh" "$top/build"
step "the Debian package: a server-only build, apt install, a private server over it, apt remove"
"$top/tests/package/run.sh" "$top/build"

tested="Firebird $(isql-fb -z -q < /dev/null 2> /dev/null | sed -n 's/^ISQL Version: [A-Z]*-V\([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p')"
for r in "${fb_roots[@]}"; do
    [ -n "$r" ] || continue
    started=$SECONDS
    step "against the Firebird tree $r: SQL, names, time zones, declarations, load (CTest label engine)"
    TARVO_FIREBIRD_ROOT=$r ctest --test-dir "$top/build" -L engine -j "$jobs" --output-on-failure
    step "against the Firebird tree $r: a private server over TCP"
    TARVO_FIREBIRD_ROOT=$r "$top/tests/server/run.sh" "$top/build"
    tested+=", $(TARVO_FIREBIRD_ROOT=$r bash -c '. "$0"; echo "Firebird $fb_version"' "$top/scripts/engine.sh") ($((SECONDS - started)) s)"
done
step "tested on $tested"
[ ${#fb_roots[@]} -gt 0 ] || echo "Firebird 3 alone: set TARVO_FIREBIRD_ROOTS=/opt/firebird[:...] to test Firebird 4 and 5 trees as well"
