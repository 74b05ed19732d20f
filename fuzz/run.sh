#!/usr/bin/env bash
# Runs the typeset fuzzer for SECONDS (default 600), building it first if needed.
#   fuzz/run.sh [SECONDS] [more libFuzzer flags...]
# The growing corpus lives in fuzz/corpus/typeset, the seeds this script writes in
# fuzz/corpus/seeds, crash reproducers in fuzz/out/artifacts/ (all git-ignored).
# Input layout (see typeset_fuzzer.cpp): two bytes of engine flags, one control byte, the text.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-600}
shift || true

fuzzer="$here/out/typeset_fuzzer"
[[ -x $fuzzer ]] || "$here/build.sh"

seeds="$here/corpus/seeds"
corpus="$here/corpus/typeset"
artifacts="$here/out/artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"

seed() {
    printf '%b' "$2" >"$seeds/$1"
}
# The default flags (indent with full-width spaces, trim, drop blank lines), two paragraphs
# with stray spaces, a tab and quotes: "  第一段\t，“引号”。" / "" / "　第二段  "
seed defaults '\x0F\x00\x00  \xB5\xDA\xD2\xBB\xB6\xCE\t\xA3\xAC\xA1\xB0\xD2\xFD\xBA\xC5\xA1\xB1\xA1\xA3\r\n\r\n\xA1\xA1\xB5\xDA\xB6\xFE\xB6\xCE  \r\n'
# Every flag but the script conversions and two blank lines, signatures on; half-width marks, a broken line, ASCII:
# "他说：\"天气很好,我们\" ..." / "断开的一行 http 3.14!" / "" / "‘中文’"
seed all-but-script '\x5F\xFE\x01\xCB\xFB\xCB\xB5\xA3\xBA"\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3,\xCE\xD2\xC3\xC7" ...\r\n\xB6\xCF\xBF\xAA\xB5\xC4\xD2\xBB\xD0\xD0 http 3.14!\r\n\r\n\xA1\xAE\xD6\xD0\xCE\xC4\xA1\xAF\r\n'
# Layout mode with signatures: "　　第一段" / "" / "第二段" and a line of spaces.
seed layout '\x01\x00\x81\xA1\xA1\xB5\xDA\xD2\xBB\xB6\xCE\r\n\r\n\xB5\xDA\xB6\xFE\xB6\xCE\r\n \xA1\xA1 \r\n'
# To traditional: "简体中文，汉发" (script conversion allowed).
seed traditional '\x80\x00\x0C\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xA3\xAC\xBA\xBA\xB7\xA2\r\n'
# Every stage off, with bytes that are no character: a lone lead byte, 0x80, 0xFF, A3 A0,
# AA A5, a NUL, a lone CR and LF, a four-byte character, trailing line breaks.
seed pass-through '\x00\x00\x00\x81\r\n\xFF\x80\xA3\xA0\xAA\xA5\tX\x00Y\rZ\n\x81\x30\x81\x30\xB5\r\n\r\n'
# Rejoining with blank lines between and blank lines filled: broken lines of one paragraph.
seed rejoin '\x5F\x80\x00\xA1\xA1\xB5\xDA\xD2\xBB\xB6\xCE\xB6\xCF\xBF\xAA\r\n\xB5\xC4\xD2\xBB\xD0\xD0\xA1\xA3\r\n\xA1\xA1\xB5\xDA\xB6\xFE\xB6\xCE\r\n'

exec nice -n 10 "$fuzzer" \
    -max_total_time="$seconds" \
    -max_len=4096 \
    -timeout=20 \
    -rss_limit_mb=4096 \
    -print_final_stats=1 \
    -dict="$here/typeset.dict" \
    -artifact_prefix="$artifacts/" \
    "$@" \
    "$corpus" "$seeds"
