#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz (clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs each for a while, as many at once as there are cores: every target, or
# the ones named.
#
#   tools/fuzz.sh [-t SECONDS] [-s SEED] [TARGET...]     (30 seconds a target unless told)
#
# A fixed SEED makes libFuzzer try the same inputs in the same order on every run, so that a
# commit that passes keeps passing (CI uses one); without it each run searches anew.
#
# Each run starts from the committed seeds in fuzz/corpus/<target> and the inputs kept under
# tests/fuzz/<target>; what it finds new goes to build-fuzz/corpus/<target>, never into the
# tree, and an input that fails a check lands in build-fuzz/artifacts/<target>/. The FIT
# target also reads ../shared/fixtures/fit when that folder exists. Exits non-zero when any
# target failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=30
seed=()
while [[ "${1:-}" == -t || "${1:-}" == -s ]]; do
    case $1 in
    -t) seconds=$2 ;;
    -s) seed=(-seed="$2") ;;
    esac
    shift 2
done

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DLOGBRIDGE_FUZZ=ON \
    -DLOGBRIDGE_TESTS=OFF -DLOGBRIDGE_BENCHMARKS=OFF -DLOGBRIDGE_SIMULATORS=OFF >/dev/null
cmake --build "$build" --target logbridge_fuzz -j"$(nproc)"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for binary in "$build"/bin/fuzz_*; do
        targets+=("$(basename "$binary" | sed 's/^fuzz_//')")
    done
fi

# Runs one target into its log and its exit status into a file beside it.
run_target() {
    local target=$1 scratch=$build/corpus/$1 artifacts=$build/artifacts/$1
    local corpora=("$scratch") folder
    mkdir -p "$scratch" "$artifacts"
    for folder in "$root/fuzz/corpus/$target" "$root/tests/fuzz/$target"; do
        [[ -d "$folder" ]] && corpora+=("$folder")
    done
    if [[ "$target" == fit_decoder && -d "$root/../shared/fixtures/fit" ]]; then
        corpora+=("$root/../shared/fixtures/fit")
    fi
    local status=0
    # Dated a second early: file times are coarser than the gap to an input that fails at once.
    touch -d "@$(($(date +%s) - 1))" "$build/logs/$target.start"
    "$build/bin/fuzz_$target" -max_total_time="$seconds" "${seed[@]}" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "${corpora[@]}" \
        >"$build/logs/$target.log" 2>&1 || status=$?
    echo "$status" >"$build/logs/$target.status"
}

# As many targets at once as there are cores.
mkdir -p "$build/logs"
for target in "${targets[@]}"; do
    [[ -x "$build/bin/fuzz_$target" ]] || { echo "no fuzz target $target" >&2; exit 2; }
    while [[ $(jobs -rp | wc -l) -ge $(nproc) ]]; do
        wait -n || true
    done
    rm -f "$build/logs/$target.status"
    run_target "$target" &
done
wait

failed=()
printf '%-18s %12s %10s %8s\n' target executions "exec/s" coverage
for target in "${targets[@]}"; do
    log=$build/logs/$target.log
    status=$(cat "$build/logs/$target.status" 2>/dev/null || echo 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    coverage=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' "$log" | tail -1)
    printf '%-18s %12s %10s %8s\n' "$target" "${runs:-?}" "${speed:-?}" "${coverage:-?}"
    if [[ $status -ne 0 ]]; then
        failed+=("$target")
        tail -n 40 "$log" >&2
        # On a machine that is thrown away afterwards (CI) the log is all that remains of the
        # input, so it carries the input itself: `base64 -d` gives the file back. Inputs kept
        # from earlier runs stay in the folder but are not this failure's.
        find "$build/artifacts/$target" -type f -newer "$build/logs/$target.start" \
            -size -257k -print0 | while IFS= read -r -d '' input; do
            echo "Input $(basename "$input") as base64:" >&2
            base64 -w 100 "$input" >&2
        done
    fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "Fuzz targets that failed: ${failed[*]} (inputs in $build/artifacts)" >&2
    exit 1
fi
