#!/usr/bin/env bash
# Builds the fuzz targets when needed and runs each of them in turn, so that SECONDS
# (default 600) are shared out evenly among them; then merges each corpus down to the inputs
# that add coverage, so that the committed corpora stay small.
#   fuzz/run.sh [SECONDS] [more libFuzzer flags...]
#   FUZZ_TARGETS="ini codec" fuzz/run.sh [SECONDS]   (only these targets, sharing SECONDS)
# Corpora (committed): fuzz/corpus/<target>/. Seeds (written afresh by seeds.sh), logs and
# crash reproducers: fuzz/out/seeds/, fuzz/out/logs/, fuzz/out/artifacts/ (git-ignored).
# One target runs at a time, at low priority: the machine is shared with builds.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out="$here/out"
seconds=${1:-600}
shift || true

read -r -a targets <<<"${FUZZ_TARGETS:-typeset html ini codec suggestfilename textcommands}"

# The dictionary of each target; the text-shaped ones share the engine's.
dictionaryOf() {
    case $1 in
        html | ini | codec) echo "$here/$1.dict" ;;
        *) echo "$here/typeset.dict" ;;
    esac
}

"$here/build.sh"
rm -rf "$out/seeds"
"$here/seeds.sh" "$out/seeds"
mkdir -p "$out/logs" "$out/artifacts"

share=$((seconds / ${#targets[@]}))
((share > 0)) || share=1
failed=()
for target in "${targets[@]}"; do
    fuzzer="$out/${target}_fuzzer"
    corpus="$here/corpus/$target"
    mkdir -p "$corpus"
    echo "== $target: $share seconds"
    if ! nice -n 10 "$fuzzer" \
        -max_total_time="$share" \
        -max_len=4096 \
        -timeout=20 \
        -rss_limit_mb=4096 \
        -print_final_stats=1 \
        -dict="$(dictionaryOf "$target")" \
        -artifact_prefix="$out/artifacts/$target-" \
        "$@" \
        "$corpus" "$out/seeds/$target" 2>"$out/logs/$target.log"; then
        failed+=("$target")
        echo "$target: a finding, see $out/logs/$target.log and $out/artifacts/"
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$out/logs/$target.log" || true

    merged="$out/merge-$target"
    rm -rf "$merged"
    mkdir -p "$merged"
    if ! nice -n 10 "$fuzzer" -merge=1 -max_len=4096 -timeout=20 -rss_limit_mb=4096 \
        "$merged" "$corpus" 2>"$out/logs/$target-merge.log"; then
        failed+=("$target")
        echo "$target: the merge failed, the corpus stays as it was; see $out/logs/$target-merge.log"
        continue
    fi
    rm -rf "$corpus"
    mv "$merged" "$corpus"
    echo "$target corpus: $(find "$corpus" -type f | wc -l) files, $(du -sb "$corpus" | cut -f1) bytes"
done

if ((${#failed[@]} > 0)); then
    echo "findings in: ${failed[*]}"
    exit 1
fi
