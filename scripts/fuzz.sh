#!/usr/bin/env bash
# Builds fuzz_playlist and runs it for the given number of seconds (default
# 60) from the checked-in corpus. An input that crashes it or breaks a
# property is copied into fuzz/regressions/, which every test run replays.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=build/fuzz/run
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"

status=0
build/fuzz/fuzz/fuzz_playlist -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" fuzz/corpus fuzz/regressions \
    >"$work/log" 2>&1 || status=$?
grep -E '^stat::number_of_executed_units|^Done ' "$work/log" || true
if ((status != 0)); then
    tail -n 40 "$work/log"
    for input in "$work"/artifacts/*; do
        [[ -e $input ]] || continue
        cp "$input" fuzz/regressions/
        echo "fuzz: kept $(basename "$input") in fuzz/regressions/ as a regression case" >&2
    done
    echo "fuzz: FAILED" >&2
    exit 1
fi
echo "fuzz: passed for ${seconds} s"
