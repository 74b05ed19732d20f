#!/usr/bin/env bash
# The latency a user feels, measured in a private Xvfb session with openbox: a 20 KB chapter
# copied to the clipboard until its typeset text is on the clipboard, with copy-to-typeset on;
# then `lumetta --action typeset-clipboard` sent to the running instance, until the typeset
# text is on the clipboard, and the command's own run time. Prints each round and the medians
# (bench/clipboard_latency.py does the measuring). Builds nothing and is not part of ./test.sh.
#
#   bench/latency_probe.sh BUILD_DIR [ROUNDS]      (default 20)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: latency_probe.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-20}
lumetta=$build/src/app/lumetta
cli=$build/src/cli/lumetta-cli
for program in "$lumetta" "$cli"; do
    [[ -x $program ]] || { echo "latency_probe.sh: $program is not built" >&2; exit 2; }
done

source "$here/../tests/app/xsession.sh"
start_x_session

# The options that `lumetta-cli --defaults` stands for, so that the results can be checked.
options=(全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1)

echo "copy-to-typeset ($rounds copies)"
write_config 复制即排版=1 "${options[@]}"
start_lumetta
instance=${pids[-1]}
answer_box '友情提示' 'Lumetta ZEMBRA'
python3 "$here/clipboard_latency.py" copy "$cli" "$rounds" || fail "copy-to-typeset"
kill "$instance"
wait "$instance" 2>/dev/null || true

echo "--action typeset-clipboard ($rounds requests)"
write_config "${options[@]}"
start_lumetta
wait_window 'Lumetta ZEMBRA' >/dev/null || fail "the window did not open"
python3 "$here/clipboard_latency.py" action "$lumetta" "$cli" "$rounds" || fail "--action"
