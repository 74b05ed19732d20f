#!/usr/bin/env bash
# Times the batch run on 1,000 generated web-copy files of 10 KB each and on one file of
# 50 MB: lumetta-cli --output-dir (median of RUNS whole-process runs, one output per file and
# merged), then the batch window (bench/batch_window_probe under Xvfb or offscreen: the wall
# time and the longest stall of its event loop). Not part of ./test.sh.
#
#   bench/batch_bench.sh [RUNS]      (default 5)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench-gui"
data="$build/batch-data"
runs=${1:-5}

build_log="$build/batch-build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DENABLE_BENCH=ON \
    -DBUILD_TESTING=OFF && cmake --build "$build" -j2 --target lumetta-cli lumetta-gentext \
    batch_window_probe; } >"$build_log" 2>&1; then
    cat "$build_log" >&2
    echo "batch_bench.sh: the build failed" >&2
    exit 2
fi
cli="$build/src/cli/lumetta-cli"
probe="$build/bench/batch_window_probe"

rm -rf "$data"
mkdir -p "$data/many" "$data/one"
"$build/bench/lumetta-gentext" 0.009765625 "$data/webcopy-10k.txt"  # 10 KiB
for ((i = 1; i <= 1000; i++)); do cp "$data/webcopy-10k.txt" "$data/many/$i.txt"; done
"$build/bench/lumetta-gentext" 50 "$data/one/webcopy-50.txt"

# median SECONDS...: the middle value.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# time_cli LABEL ARGS...: runs lumetta-cli RUNS times and prints the median wall time.
time_cli() {
    local label=$1 times=() start end
    shift
    for ((run = 0; run < runs; run++)); do
        rm -rf "$data/out"
        start=$(date +%s.%N)
        "$cli" --defaults --output-dir "$data/out" "$@"
        end=$(date +%s.%N)
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
    done
    printf '%-40s median %.3f s of %d runs\n' "$label" "$(median "${times[@]}")" "$runs"
}

echo "lumetta-cli --output-dir"
time_cli "1,000 files of 10 KB, one output each" "$data"/many/*.txt
time_cli "1,000 files of 10 KB, merged" --merge "$data"/many/*.txt
time_cli "one file of 50 MB" "$data/one/webcopy-50.txt"

echo "batch window"
export LUMETTA_CONFIG="$data/config.ini"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$probe" "$data/out" "$data"/many/*.txt
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$probe" "$data/out" "$data/one/webcopy-50.txt"
