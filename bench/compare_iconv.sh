#!/usr/bin/env bash
# Times lumetta-cli as a whole process, file to file, against a yardstick on the same file,
# in pairs (yardstick, then lumetta, alternating), and reports the median of the per-pair
# throughput ratios, so that a machine whose speed drifts during the run moves both alike.
# Each run is started without a shell and writes a new file (bench/timed_run.py says why):
#   - the default options, and every engine flag but the script conversions and
#     twoBlankLinesBetween, on a generated 10 MiB web copy (GBK), against
#     `iconv -f GB18030 -t UTF-8` (`cp` and `tr -d '\t'` show what one pass can reach);
#   - the default options on the same text as UTF-8, the usual kind of file on Linux, against
#     `iconv -f UTF-8 -t GB18030` (no bar: it shows what decoding and encoding cost);
#   - the traditional conversion of the same text as UTF-8, against `opencc -c s2t`, with
#     a check that both give the same bytes;
#   - the engine's scaling: every flag but the script conversions with 1 and 2 threads, the
#     serial share that follows (Amdahl) and the estimate for 8 cores;
#   - the 100 MiB / 10 MiB time ratio and the peak resident memory on 100 MiB.
# Prints medians, ratios and the bars; exits 1 when a bar is missed. Not part of ./test.sh.
#
#   bench/compare_iconv.sh [PAIRS_10MB] [RUNS_100MB]      (default 11 and 3; the 10 MiB runs
#                                                          beside the 100 MiB ones: PAIRS_10MB)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
data="$build/bench-data"
pairs=${1:-11}
runs_large=${2:-3}

source "$root/scripts/setup.sh"
install_packages time opencc  # /usr/bin/time for the peak memory; opencc, the yardstick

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
small_utf8="$data/webcopy-10.utf8.txt"
large="$data/webcopy-100.txt"
[[ -s $small ]] || "$build/bench/lumetta-gentext" 10 "$small"
[[ -s $large ]] || "$build/bench/lumetta-gentext" 100 "$large"
iconv -f GB18030 -t UTF-8 -o "$small_utf8" "$small"
out="$data/out.txt"
yardstick_out="$data/yardstick-out.txt"

all_but_script=()
for flag in fullWidthIndent indentParagraphs trimParagraphs fixLineBreaks blankLineBetween \
    joinBrokenLines fullToHalfWidth halfToFullWidth fixPunctuation fixQuotes \
    stripLeadingNoise stripTrailingNoise indentBlankLines; do
    all_but_script+=(--set "$flag=1")
done

# The commands by name, each an array that takes the input file as its last argument.
# shellcheck disable=SC2034  # all reached through time_once's name reference
{
    defaults_cmd=("$cli" --encoding gbk --defaults -o "$out")
    all_cmd=("$cli" --encoding gbk --none "${all_but_script[@]}" -o "$out")
    defaults_utf8_cmd=("$cli" --defaults -o "$out")
    all_1thread_cmd=("$cli" --threads 1 --encoding gbk --none "${all_but_script[@]}" -o "$out")
    all_2threads_cmd=("$cli" --threads 2 --encoding gbk --none "${all_but_script[@]}" -o "$out")
    traditional_cmd=("$cli" convert --to traditional -o "$out")
    iconv_cmd=(iconv -f GB18030 -t UTF-8 -o "$yardstick_out")
    iconv_utf8_cmd=(iconv -f UTF-8 -t GB18030 -o "$yardstick_out")
    opencc_cmd=(opencc -c s2t -o "$yardstick_out" -i)
}

# Where each command writes: removed before every timed run (see timed_run.py).
output_of() {
    case $1 in
        iconv | iconv_utf8 | opencc | tr | cp) echo "$yardstick_out" ;;
        *) echo "$out" ;;
    esac
}

# Wall-clock milliseconds of one run, started and waited for without a shell in between.
time_once() {
    local name=$1 input=$2
    local timer=(python3 "$here/timed_run.py" --fresh "$(output_of "$name")")
    case $name in
        tr) "${timer[@]}" --stdin "$input" --stdout "$yardstick_out" -- tr -d '\t' ;;
        cp) "${timer[@]}" -- cp -- "$input" "$yardstick_out" ;;
        *)
            local -n command_line="${name}_cmd"
            "${timer[@]}" -- "${command_line[@]}" "$input"
            ;;
    esac
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs the yardstick and the command in turn, PAIRS times after one untimed pair (which also
# stops the script if either fails); prints both medians and sets `ratio` to the median of
# yardstick time / command time: the command's throughput in units of the yardstick's.
ratio='' median_a='' median_b=''
paired() {
    local yardstick=$1 name=$2 input=$3 a b
    local times_a="" times_b="" ratios=""
    time_once "$yardstick" "$input" >/dev/null
    time_once "$name" "$input" >/dev/null
    for ((round = 0; round < pairs; round++)); do
        a=$(time_once "$yardstick" "$input")
        b=$(time_once "$name" "$input")
        times_a+="$a"$'\n'
        times_b+="$b"$'\n'
        ratios+=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')$'\n'
    done
    ratio=$(median <<<"${ratios%$'\n'}")
    median_a=$(median <<<"${times_a%$'\n'}")
    median_b=$(median <<<"${times_b%$'\n'}")
    printf '  %-15s vs %-12s median %8.1f ms vs %8.1f ms   throughput ratio %5.2f (%s)\n' \
        "$name" "$yardstick" "$median_b" "$median_a" "$ratio" \
        "$(sort -g <<<"${ratios%$'\n'}" | sed -n '1p;$p' | paste -sd- -)"
}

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

echo "lumetta-cli: $cli ($(nproc) processors)"
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "10 MiB ($(stat -c %s "$small") bytes), $pairs pairs each:"
paired iconv defaults "$small"
defaults_ratio=$ratio
paired iconv all "$small"
all_ratio=$ratio
paired iconv cp "$small"
paired iconv tr "$small"
echo
echo "the same text as UTF-8:"
paired iconv_utf8 defaults_utf8 "$small_utf8"
paired opencc traditional "$small_utf8"
traditional_ratio=$ratio
# The last pair left both outputs in place.
if cmp -s "$out" "$yardstick_out"; then same_as_opencc=yes; else same_as_opencc=NO; fi
echo "  the same bytes as opencc: $same_as_opencc"
echo
echo "scaling, every flag but the script conversions:"
paired all_1thread all_2threads "$small"
speedup=$ratio
# Amdahl: a speed-up S on 2 threads leaves the serial share s = 2/S - 1.
serial=$(awk -v s="$speedup" 'BEGIN { v = 2 / s - 1; if (v < 0) v = 0; if (v > 1) v = 1; printf "%.2f", v }')
eight=$(awk -v s="$serial" 'BEGIN { printf "%.2f", 1 / (s + (1 - s) / 8) }')
throughput() { awk -v b="$(stat -c %s "$small")" -v ms="$1" 'BEGIN { printf "%.0f", b / 1048576 / (ms / 1000) }'; }
echo "  throughput: 1 thread $(throughput "$median_a") MiB/s, 2 threads $(throughput "$median_b") MiB/s"
echo "  speed-up ${speedup}x; serial share $serial; estimated speed-up on 8 cores: ${eight}x"

echo
# The 10 MiB runs take a few tens of milliseconds, where a few runs leave the median to noise:
# they run as often as the pairs above.
echo "100 MiB ($(stat -c %s "$large") bytes), median of $runs_large runs each, 10 MiB of $pairs:"
declare -A large_ms small_ms
for name in defaults all; do
    # One untimed run first, as for the pairs: right after the 10 MiB runs, the first runs on
    # 100 MiB took up to twice as long as the later ones here, most of it in writing the output.
    time_once "$name" "$large" >/dev/null
    times=""
    for ((round = 0; round < runs_large; round++)); do times+="$(time_once "$name" "$large")"$'\n'; done
    large_ms[$name]=$(median <<<"${times%$'\n'}")
    times=""
    for ((round = 0; round < pairs; round++)); do times+="$(time_once "$name" "$small")"$'\n'; done
    small_ms[$name]=$(median <<<"${times%$'\n'}")
    printf '  %-15s 100 MiB %8.1f ms, 10 MiB %8.1f ms\n' "$name" "${large_ms[$name]}" "${small_ms[$name]}"
done

peak_kib() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
large_kib=$(($(stat -c %s "$large") / 1024))
peak_defaults=$(peak_kib "${defaults_cmd[@]}" "$large")
peak_all=$(peak_kib "${all_cmd[@]}" "$large")
echo "  peak resident memory: defaults $peak_defaults KiB, all $peak_all KiB (input $large_kib KiB)"
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo
echo "bars:"
bar "throughput / iconv's, defaults, 10 MiB" "$defaults_ratio" ge 3.5
bar "throughput / iconv's, all but script, 10 MiB" "$all_ratio" ge 1.2
bar "traditional conversion / opencc's, 10 MiB" "$traditional_ratio" ge 2
bar "100 MiB / 10 MiB time, defaults" "$(ratio_of "${large_ms[defaults]}" "${small_ms[defaults]}")" le 11
bar "100 MiB / 10 MiB time, all but script" "$(ratio_of "${large_ms[all]}" "${small_ms[all]}")" le 11
bar "peak memory / input size, defaults, 100 MiB" "$(ratio_of "$peak_defaults" "$large_kib")" lt 6
bar "peak memory / input size, all but script, 100 MiB" "$(ratio_of "$peak_all" "$large_kib")" lt 6
[[ $same_as_opencc == yes ]] || missed=1
exit "$missed"
