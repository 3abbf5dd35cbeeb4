#!/usr/bin/env bash
# Builds the fuzz targets and runs each for its share of the given number of
# seconds (default 60) from the checked-in corpus: fuzz_playlist checks the
# properties every page has, fuzz_differential holds the converter to the
# reference converter. An input that crashes one or breaks its check is
# copied into fuzz/regressions/, which every test run replays through both.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(fuzz_playlist fuzz_differential)
share=$(((seconds + ${#targets[@]} - 1) / ${#targets[@]}))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Runs one target for its share; false when it found an input.
fuzz_target() {
    local target=$1 work=build/fuzz/run/$1 status=0
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    "build/fuzz/fuzz/$target" -max_total_time="$share" -print_final_stats=1 -dict=fuzz/playlist.dict \
        -artifact_prefix="$work/artifacts/" "$work/corpus" fuzz/corpus fuzz/regressions \
        >"$work/log" 2>&1 || status=$?
    echo "$target:"
    grep -E '^stat::number_of_executed_units|^Done ' "$work/log" || true
    if ((status == 0)); then
        return 0
    fi
    tail -n 40 "$work/log"
    for input in "$work"/artifacts/*; do
        [[ -e $input ]] || continue
        cp "$input" fuzz/regressions/
        echo "fuzz: kept $(basename "$input") in fuzz/regressions/ as a regression case" >&2
    done
    return 1
}

failed=0
for target in "${targets[@]}"; do
    fuzz_target "$target" || failed=1
done
if ((failed)); then
    echo "fuzz: FAILED" >&2
    exit 1
fi
echo "fuzz: passed for ${seconds} s"
