#!/usr/bin/env bash
# The real lumetta in a real X server with a window manager: a GBK file named on the command
# line is typeset with F5 (pressed by xdotool) and must equal what lumetta-cli makes of it;
# with the editing environment kept, a restart brings the text back and removes its file;
# restoring the defaults in the options dialog while the window is on top.
#   window_end_to_end.sh LUMETTA LUMETTA_CLI
set -euo pipefail
lumetta=$1
cli=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
start_x_session

# The editor's whole text as the clipboard gets it (select all, copy). The clipboard is
# emptied first, so that an old content is never taken for the new one.
editor_text() {
    local text=
    printf '' | xclip -selection clipboard
    for _ in $(seq 50); do
        xdotool windowactivate --sync "$1" key --clearmodifiers ctrl+a ctrl+c
        sleep 0.2
        text=$(xclip -o -selection clipboard 2>/dev/null) || true
        [[ -n $text ]] && break
    done
    printf '%s' "$text"
}

# Hard-wrapped GBK text with stray spaces and half-width punctuation.
printf '  \xb5\xda\xd2\xbb\xb6\xce,\xb1\xbb\xd3\xb2\xbb\xbb\xd0\xd0\r\n\xc7\xd0\xb6\xcf\xc1\xcb.\r\n\r\n\r\n   \xb5\xda\xb6\xfe\xb6\xce  \r\n' >"$work/input.txt"
write_config 标点修正=1 修正空格=1 全角空格=1 修正换行=1 保存编辑环境=1

start_lumetta "$work/input.txt"
window=$(wait_window 'input.txt - Lumetta') || fail "the window did not open"
xdotool windowactivate --sync "$window" key F5
# The result changes the file's text: the title gains its "* ".
wait_window '^\* input.txt - Lumetta' >/dev/null || fail "F5 did not typeset the text"
# What the CLI makes of the same file with the same configuration, as the clipboard shows it.
"$cli" --config "$work/config.ini" --output-encoding utf-8 -o "$work/expected.txt" "$work/input.txt"
expected=$(tr -d '\r' <"$work/expected.txt")
actual=$(editor_text "$window")
[[ $actual == "$expected" ]] || fail "editor after F5: [$actual] expected [$expected]"
grep -aq 'CONFIG2=1' "$work/config.ini" || fail "the run was not counted"

# Through the real menus by keyboard: "编辑(&E)" → "全文复制(&C)".
printf '' | xclip -selection clipboard
xdotool windowactivate --sync "$window" key --clearmodifiers alt+e
sleep 0.3
xdotool key --clearmodifiers c
copied=
for _ in $(seq 50); do
    copied=$(xclip -o -selection clipboard 2>/dev/null) || true
    [[ -n $copied ]] && break
    sleep 0.1
done
[[ $copied == "$expected" ]] || fail "全文复制 put [$copied] on the clipboard, expected [$expected]"
import -window root "$work/shot.png" 2>/dev/null || true
[[ -n ${LUMETTA_SCREENSHOT:-} ]] && cp "$work/shot.png" "$LUMETTA_SCREENSHOT"

# Close through the window manager. The typeset text is unsaved, so the program asks first:
# answer No; the editing environment keeps the text anyway.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
question=$(wait_window '关闭确认') || fail "closing did not ask about the unsaved text"
xdotool windowactivate --sync "$question" key --clearmodifiers alt+n
wait_exit "${pids[-1]}" || fail "the window did not close"
kept=$(config_value 编辑环境文件位置)
[[ -f $kept ]] || fail "the editing environment was not saved ($kept)"

start_lumetta
window=$(wait_window 'input.txt - Lumetta') || fail "the restarted window did not name the file"
actual=$(editor_text "$window")
[[ $actual == "$expected" ]] || fail "restored text: [$actual] expected [$expected]"
[[ ! -e $kept ]] || fail "the editing environment file was not removed"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

# Restoring the defaults while the window is on top: the options dialog stays, shows the
# defaults, and the window leaves the top at once and for good.
on_top() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
options_dialog='排版时将执行以下选中的过程'
write_config 置顶=1 标点修正=1
start_lumetta
window=$(wait_window 'Lumetta ZEMBRA') || fail "the window did not open"
on_top "$window" || fail "置顶=1 did not put the window on top"
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+p
dialog=$(wait_window "$options_dialog") || fail "Ctrl+P did not open the options dialog"
# The link "恢复成默认设置" stands at (16, 384) in the dialog, 128 by 16 pixels.
xdotool mousemove --window "$dialog" 40 391 click 1
question=$(wait_window '恢复确认') || fail "the link did not ask first"
xdotool windowactivate --sync "$question" key --clearmodifiers alt+y
wait_no_window '恢复确认' || fail "the question stayed"
for _ in $(seq 50); do on_top "$window" || break; sleep 0.1; done
on_top "$window" && fail "restoring the defaults left the window on top"
xdotool search --onlyvisible --name "$options_dialog" >/dev/null ||
    fail "the options dialog vanished when the defaults were restored"
[[ -n ${LUMETTA_DEFAULTS_SCREENSHOT:-} ]] && import -window root "$LUMETTA_DEFAULTS_SCREENSHOT"
# "确定" keeps what the dialog shows, which must be the defaults now.
xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
wait_no_window "$options_dialog" || fail "确定 did not close the options dialog"
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+p
wait_window "$options_dialog" >/dev/null || fail "Ctrl+P did not open the options dialog again"
xdotool key --clearmodifiers Escape
wait_no_window "$options_dialog" || fail "取消 did not close the options dialog"
on_top "$window" && fail "the window went back on top after the dialog"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "${pids[-1]}" || fail "the window did not close"
[[ $(config_value 置顶) == 0 ]] || fail "置顶(&U) was still ticked at exit"
[[ $(config_value 标点修正) == 0 ]] || fail "the options dialog did not show the defaults"
echo "window end-to-end: ok"
