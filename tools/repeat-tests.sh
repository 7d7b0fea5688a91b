#!/usr/bin/env bash
# Runs the tests of a build folder (all, or those a regex picks) several times through CTest
# and reports every run whose result differs from a clean pass, so that a test that fails only
# now and then shows before it reaches CI. The output of each such run is kept in a file.
set -euo pipefail

usage() {
    cat <<'EOF'
Usage: tools/repeat-tests.sh [-b BUILD_DIR] [-n RUNS] [-R REGEX] [-j JOBS] [-o LOG_DIR]

  -b BUILD_DIR  build folder to test (default: build-sanitize at the top of the tree)
  -n RUNS       how many times to run the tests (default: 20)
  -R REGEX      only the tests whose names match REGEX (default: every test)
  -j JOBS       tests run at once, as ctest -j (default: 2)
  -o LOG_DIR    where the output of the runs that failed is kept
                (default: BUILD_DIR/repeat-tests)

Exit status: 0 when every run passed, 1 when some run failed, 2 on a usage error.
EOF
}

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-sanitize
runs=20
regex=
jobs=2
logs=

while getopts "b:n:R:j:o:h" option; do
    case $option in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    R) regex=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) logs=$OPTARG ;;
    h)
        usage
        exit 0
        ;;
    *)
        usage >&2
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
if (($# > 0)) || ! [[ $runs =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]]; then
    usage >&2
    exit 2
fi
if [[ ! -f $build/CTestTestfile.cmake ]]; then
    echo "repeat-tests: $build is no configured build folder" >&2
    exit 2
fi
logs=${logs:-$build/repeat-tests}
mkdir -p "$logs"
rm -f "$logs"/run-*.log

selection=()
[[ -n $regex ]] && selection=(-R "$regex")
export QT_QPA_PLATFORM=offscreen
if ! ctest --test-dir "$build" -N "${selection[@]}" | grep -q '^Total Tests: [1-9]'; then
    echo "repeat-tests: no test in $build matches '${regex}'" >&2
    exit 2
fi

# Test name -> the runs it failed in.
declare -A failedIn=()
failedRuns=0
for ((run = 1; run <= runs; ++run)); do
    output=$(mktemp)
    status=0
    started=$SECONDS
    ctest --test-dir "$build" --output-on-failure -j"$jobs" "${selection[@]}" >"$output" 2>&1 ||
        status=$?
    # CTest lists the tests that did not pass after "The following tests FAILED:", one a line
    # as "<number> - <name> (<how>)".
    failed=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]\+ - \([^ ]*\) (.*/\1/p' \
        "$output")
    if ((status == 0)) && ! grep -q '^100% tests passed' "$output"; then
        status=1
    fi
    if ((status == 0)); then
        echo "run $run/$runs: passed ($((SECONDS - started)) s)"
        rm -f "$output"
        continue
    fi
    failedRuns=$((failedRuns + 1))
    kept=$logs/run-$run.log
    mv "$output" "$kept"
    names=$(paste -sd, <<<"$failed" | sed 's/,/, /g')
    echo "run $run/$runs: FAILED in $((SECONDS - started)) s (${names:-ctest exit status $status};" \
        "output in $kept)"
    for name in $failed; do
        failedIn[$name]="${failedIn[$name]:-}${failedIn[$name]:+, }$run"
    done
done

echo
if ((failedRuns == 0)); then
    echo "all $runs runs passed"
    exit 0
fi
echo "$failedRuns of $runs runs failed"
for name in $(printf '%s\n' "${!failedIn[@]}" | sort); do
    echo "  $name failed in run(s) ${failedIn[$name]}"
done
exit 1
