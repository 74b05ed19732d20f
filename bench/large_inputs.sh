#!/usr/bin/env bash
# Large inputs, measured rather than tested: a generated 100 MiB web-copy text through
# lumetta-cli and through the window (typeset; open and save), each with its time, peak
# memory and, for the window, the longest stall of its event loop; then one batch of 10,000
# files of 10 KiB through lumetta-cli and through the batch window. Not part of ./test.sh.
#
#   bench/large_inputs.sh [MIB] [FILES]      (default 100 and 10000)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench-gui"
data="$build/large-data"
mebibytes=${1:-100}
files=${2:-10000}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

source "$root/scripts/setup.sh"
install_packages time  # /usr/bin/time, for the peak memory
build_log="$build/large-build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DENABLE_BENCH=ON \
    -DBUILD_TESTING=OFF && cmake --build "$build" -j2 --target lumetta-cli lumetta-gentext \
    window_stall_probe document_probe batch_window_probe; } >"$build_log" 2>&1; then
    cat "$build_log" >&2
    echo "large_inputs.sh: the build failed" >&2
    exit 2
fi
cli="$build/src/cli/lumetta-cli"

rm -rf "$data"
mkdir -p "$data/many"
export LUMETTA_CONFIG="$data/config.ini"

# measured LABEL COMMAND...: the command's own output, then its wall time and peak memory.
measured() {
    local label=$1
    shift
    echo "== $label"
    /usr/bin/time -f "   wall %e s, peak memory %M KiB" "$@"
}

"$build/bench/lumetta-gentext" "$mebibytes" "$data/large.txt"
measured "lumetta-cli, $mebibytes MiB, default options" \
    "$cli" --defaults -o "$data/large-out.txt" "$data/large.txt"
measured "window: typeset $mebibytes MiB" "$build/bench/window_stall_probe" "$mebibytes"
measured "window: open and save $mebibytes MiB, typing in 10 MiB" \
    "$build/bench/document_probe" "$mebibytes"

"$build/bench/lumetta-gentext" 0.009765625 "$data/small.txt"  # 10 KiB
for ((i = 1; i <= files; i++)); do cp "$data/small.txt" "$data/many/$i.txt"; done
measured "lumetta-cli, one batch of $files files" \
    "$cli" --defaults --output-dir "$data/out-cli" "$data"/many/*.txt
measured "batch window, one batch of $files files" \
    "$build/bench/batch_window_probe" "$data/out-window" "$data"/many/*.txt
