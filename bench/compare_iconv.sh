#!/usr/bin/env bash
# Times lumetta-cli as a whole process, file to file, against iconv converting the same
# generated web-copy text, all in one run so that both see the same machine load:
#   - the default options and every engine flag but the script conversions and
#     twoBlankLinesBetween, on 10 MiB, against `iconv -f GB18030 -t UTF-8` (and `tr -d '\t'`
#     as the floor a one-pass program can reach);
#   - the same two configurations on 100 MiB, for the 100 MiB / 10 MiB time ratio;
#   - the peak resident memory of the 100 MiB runs (/usr/bin/time -v).
# Prints medians, ratios and the bars; exits 1 when a bar is missed. Not part of ./test.sh.
#
#   bench/compare_iconv.sh [RUNS_10MB] [RUNS_100MB]      (default 9 and 3)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
data="$build/bench-data"
runs_small=${1:-9}
runs_large=${2:-3}

if [[ ! -x /usr/bin/time ]]; then
    apt-get install -y --no-install-recommends time >/dev/null
fi

build_log="$build/compare-build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DENABLE_BENCH=ON -DENABLE_GUI=OFF \
    -DBUILD_TESTING=OFF && cmake --build "$build" -j2 --target lumetta-cli lumetta-gentext; } \
    >"$build_log" 2>&1; then
    cat "$build_log" >&2
    echo "compare_iconv.sh: the build failed" >&2
    exit 2
fi
cli="$build/src/cli/lumetta-cli"

mkdir -p "$data"
small="$data/webcopy-10.txt"
large="$data/webcopy-100.txt"
"$build/bench/lumetta-gentext" 10 "$small"
"$build/bench/lumetta-gentext" 100 "$large"
out="$data/out.txt"

all_but_script=()
for flag in fullWidthIndent indentParagraphs trimParagraphs fixLineBreaks blankLineBetween \
    joinBrokenLines fullToHalfWidth halfToFullWidth fixPunctuation fixQuotes \
    stripLeadingNoise stripTrailingNoise indentBlankLines; do
    all_but_script+=(--set "$flag=1")
done

# The commands to time, each an array that takes the input file as its last argument; run_named
# reaches them by name.
defaults_cmd=("$cli" --encoding gbk --defaults -o "$out")
all_but_script_cmd=("$cli" --encoding gbk --none "${all_but_script[@]}" -o "$out")
# shellcheck disable=SC2034  # used through run_named's name reference
iconv_cmd=(iconv -f GB18030 -t UTF-8 -o "$out")

run_named() {
    local name=$1 input=$2
    if [[ $name == tr ]]; then
        tr -d '\t' <"$input" >"$out"
    else
        local -n command_line="${name}_cmd"
        "${command_line[@]}" "$input"
    fi
}

# One run of a named command on a file: prints the wall-clock and the CPU (user + system)
# milliseconds. The CPU time shows what the program costs when other work shares the machine.
time_once() {
    local TIMEFORMAT='%3R %3U %3S' timing
    timing=$({ time run_named "$1" "$2" 2>/dev/null; } 2>&1)
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$timing"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs the named commands round-robin, RUNS times each, after one untimed warm-up round (which
# also stops the script if a command fails);
# leaves the medians in `wall` and `cpu` under "name@label".
declare -A wall cpu
measure() {
    local label=$1 input=$2 runs=$3
    shift 3
    local name round timing
    declare -A wall_runs cpu_runs
    for name in "$@"; do run_named "$name" "$input"; done
    for ((round = 0; round < runs; round++)); do
        for name in "$@"; do
            timing=$(time_once "$name" "$input")
            wall_runs[$name]+="${timing% *}"$'\n'
            cpu_runs[$name]+="${timing#* }"$'\n'
        done
    done
    for name in "$@"; do
        wall[$name@$label]=$(median <<<"${wall_runs[$name]%$'\n'}")
        cpu[$name@$label]=$(median <<<"${cpu_runs[$name]%$'\n'}")
        printf '  %-15s wall: median %6s ms, fastest %6s ms;  CPU: median %6s ms\n' "$name" \
            "${wall[$name@$label]}" "$(sort -n <<<"${wall_runs[$name]%$'\n'}" | head -1)" \
            "${cpu[$name@$label]}"
        printf '  %-15s wall runs: %s\n' "" "$(tr '\n' ' ' <<<"${wall_runs[$name]}")"
    done
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

missed=0
bar() {  # description, value, comparison (ge|le|lt), limit
    local verdict=met
    if ! awk -v v="$2" -v l="$4" -v op="$3" \
        'BEGIN { exit !((op == "ge" && v >= l) || (op == "le" && v <= l) || (op == "lt" && v < l)) }'; then
        verdict=MISSED
        missed=1
    fi
    printf '  %-52s %10s   bar %s %s   %s\n' "$1" "$2" "$3" "$4" "$verdict"
}

echo "lumetta-cli: $cli"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "10 MiB ($(stat -c %s "$small") bytes), median of $runs_small runs:"
measure 10 "$small" "$runs_small" defaults all_but_script iconv tr
echo
echo "100 MiB ($(stat -c %s "$large") bytes), median of $runs_large runs:"
measure 100 "$large" "$runs_large" defaults all_but_script

peak_kib() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
large_kib=$(($(stat -c %s "$large") / 1024))
peak_defaults=$(peak_kib "${defaults_cmd[@]}" "$large")
peak_all=$(peak_kib "${all_but_script_cmd[@]}" "$large")
echo
echo "peak resident memory on 100 MiB: defaults $peak_defaults KiB," \
    "all_but_script $peak_all KiB (input $large_kib KiB)"
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "bars (on wall-clock medians; below each, the same ratio in CPU time):"
cpu_note() { printf '      CPU time: %s\n' "$1"; }
bar "iconv / lumetta, defaults, 10 MiB" \
    "$(ratio "${wall[iconv@10]}" "${wall[defaults@10]}")" ge 2
cpu_note "$(ratio "${cpu[iconv@10]}" "${cpu[defaults@10]}")"
bar "iconv / lumetta, all but script, 10 MiB" \
    "$(ratio "${wall[iconv@10]}" "${wall[all_but_script@10]}")" ge 0.5
cpu_note "$(ratio "${cpu[iconv@10]}" "${cpu[all_but_script@10]}")"
bar "100 MiB / 10 MiB time, defaults" \
    "$(ratio "${wall[defaults@100]}" "${wall[defaults@10]}")" le 11
cpu_note "$(ratio "${cpu[defaults@100]}" "${cpu[defaults@10]}")"
bar "100 MiB / 10 MiB time, all but script" \
    "$(ratio "${wall[all_but_script@100]}" "${wall[all_but_script@10]}")" le 11
cpu_note "$(ratio "${cpu[all_but_script@100]}" "${cpu[all_but_script@10]}")"
bar "peak memory / input size, defaults, 100 MiB" "$(ratio "$peak_defaults" "$large_kib")" lt 6
bar "peak memory / input size, all but script, 100 MiB" "$(ratio "$peak_all" "$large_kib")" lt 6
printf "(tr -d '\\\\t' on 10 MiB: %s ms wall, the floor for a one-pass program)\\n" "${wall[tr@10]}"
exit "$missed"
