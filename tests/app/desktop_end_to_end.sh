#!/usr/bin/env bash
# The real lumetta among other X clients: copy-to-typeset with xclip as the copying program
# (LF and CR LF line ends), ALT+Q with one-key typesetting off and on, ALT+Q held by another
# client, SHIFT+F12 twice, hiding into a tray (trayer) and back, and "退出" in the tray menu.
#   desktop_end_to_end.sh LUMETTA LUMETTA_CLI GRAB_ALT_Q
set -euo pipefail
lumetta=$1
cli=$2
grab_alt_q=$3
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
start_x_session tray

passage=$'  第一段,被硬换行\n切断了.\n\n\n   第二段  '
single_line='只有一行,不排版'
# What the default options make of a text, as the clipboard gives it back (UTF-8, LF).
typeset_of() { printf '%s' "$1" | "$cli" --defaults --output-encoding utf-8 | tr -d '\r'; }
expected=$(typeset_of "$passage")

stop_lumetta() {
    local pid=${pids[-1]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Prints "X Y", a point on the program's tray icon, once the icon is up.
tray_icon_point() {
    local icon x y
    for _ in $(seq 50); do
        icon=$(xwininfo -root -tree | awk '/"lumetta": \("lumetta" "lumetta"\)/ && /22x/ {print $NF}' | head -1)
        if [[ -n $icon ]]; then
            # $icon is "+X+Y" of the icon's top-left corner on the screen.
            IFS=+ read -r _ x y <<<"$icon"
            echo "$((x + 8)) $((y + 12))"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits until the tray icon's menu is open: a visible pop-up of the program (a window the
# window manager leaves alone) besides the icon, which is 22 pixels wide.
wait_tray_menu() {
    local id info
    for _ in $(seq 20); do
        for id in $(xdotool search --onlyvisible --classname '^lumetta$' 2>/dev/null); do
            info=$(xwininfo -id "$id")
            grep -q 'Override Redirect State: yes' <<<"$info" && ! grep -q 'Width: 22$' <<<"$info" &&
                return 0
        done
        sleep 0.1
    done
    return 1
}

# Minimises the window $1, which the tray option hides into the tray.
hide_into_tray() {
    xdotool windowminimize "$1"
    wait_no_window 'Lumetta ZEMBRA' || fail "minimising with the tray option did not hide the window"
}

# Opens the tray icon's menu with the right mouse button. An icon that has only just appeared
# may still be docking into the tray host, and a click then misses it: click again.
open_tray_menu() {
    local point
    for _ in 1 2 3 4 5; do
        point=$(tray_icon_point) || fail "no tray icon"
        # shellcheck disable=SC2086
        xdotool mousemove $point click 3
        wait_tray_menu && return 0
    done
    fail "no tray menu"
}

# Chooses "退出", the last item of the tray icon's menu, through the keyboard.
exit_through_tray() {
    open_tray_menu
    xdotool key Up Return
}

echo "copy-to-typeset"
write_config 复制即排版=1 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1
printf '%s' "$passage" | copy_as_other_program
start_lumetta
answer_box '友情提示' 'Lumetta ZEMBRA'
# The passage on the clipboard when the mode came on is not typeset.
sleep 1
[[ $(clipboard) == "$passage" ]] || fail "the passage present at start was typeset"
# A later copy with LF line ends, as Linux programs copy, is typeset onto the clipboard.
printf '%s\n' "$passage" | sed 's/$/ /' | copy_as_other_program
wait_clipboard "$(typeset_of "$(printf '%s\n' "$passage" | sed 's/$/ /')")" ||
    fail "an LF copy was not typeset: [$(clipboard)]"
# With CR LF line ends too.
printf '%s' "$passage" | sed 's/$/\r/' | copy_as_other_program
wait_clipboard "$expected" || fail "a CR LF copy was not typeset: [$(clipboard)]"
# A single line stays as it is; the next multi-line copy is typeset.
printf '%s' "$single_line" | copy_as_other_program
sleep 1
[[ $(clipboard) == "$single_line" ]] || fail "a single line was typeset"
printf '%s' "$passage" | copy_as_other_program
wait_clipboard "$expected" || fail "the copy after a single line was not typeset"
# The same passage copied again after a run is typeset again.
printf 'x' | copy_as_other_program
sleep 0.5
printf '%s' "$passage" | copy_as_other_program
wait_clipboard "$expected" || fail "the same passage copied again was not typeset"
[[ -n ${LUMETTA_SCREENSHOT_DIR:-} ]] && import -window root "$LUMETTA_SCREENSHOT_DIR/balloon.png"
stop_lumetta

echo "ALT+Q"
write_config 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1
start_lumetta
window=$(wait_window 'Lumetta ZEMBRA') || fail "the window did not open"
printf '%s' "$passage" | copy_as_other_program
xdotool key --clearmodifiers alt+q
sleep 1
[[ $(clipboard) == "$passage" ]] || fail "ALT+Q typeset with one-key typesetting off"
# Switch it on through the menu "排版(&R)" → "一键排版(&Q)", then ALT+Q typesets.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+r
sleep 0.3
xdotool key --clearmodifiers q
answer_box '友情提示'
xdotool key --clearmodifiers alt+q
wait_clipboard "$expected" || fail "ALT+Q did not typeset the clipboard: [$(clipboard)]"

echo "SHIFT+F12"
# Moved away from where the window manager first put it, the window comes back to that place.
xdotool windowmove --sync "$window" 300 150
sleep 0.3
place() { xdotool getwindowgeometry "$window" | grep Position; }
before="$(xwininfo -id "$window" | grep -E 'Width|Height') $(place)"
xdotool key --clearmodifiers shift+F12
wait_no_window 'Lumetta ZEMBRA' || fail "SHIFT+F12 did not hide the window"
xdotool key --clearmodifiers shift+F12
wait_window 'Lumetta ZEMBRA' >/dev/null || fail "SHIFT+F12 did not show the window again"
for _ in $(seq 50); do
    after="$(xwininfo -id "$window" | grep -E 'Width|Height') $(place)"
    [[ $before == "$after" ]] && break
    sleep 0.1
done
[[ $before == "$after" ]] || fail "SHIFT+F12 twice changed the place or size: $before / $after"
stop_lumetta

echo "ALT+Q held by another client"
"$grab_alt_q" >"$work/grab.out" &
pids+=($!)
for _ in $(seq 50); do grep -q grabbed "$work/grab.out" && break; sleep 0.1; done
write_config 一键排版=1 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1
start_lumetta
answer_box '友情提示' 'Lumetta ZEMBRA'
printf '%s' "$passage" | copy_as_other_program
xdotool key --clearmodifiers alt+q
for _ in $(seq 50); do grep -q pressed "$work/grab.out" && break; sleep 0.1; done
grep -q pressed "$work/grab.out" || fail "the other client did not get its ALT+Q"
sleep 1
[[ $(clipboard) == "$passage" ]] || fail "ALT+Q held by another client still typeset"
stop_lumetta

echo "tray"
write_config 最小化到托盘=1
start_lumetta
window=$(wait_window 'Lumetta ZEMBRA') || fail "the window did not open"
hide_into_tray "$window"
point=$(tray_icon_point) || fail "no tray icon"
if [[ -n ${LUMETTA_SCREENSHOT_DIR:-} ]]; then
    open_tray_menu
    import -window root "$LUMETTA_SCREENSHOT_DIR/tray-menu.png"
    xdotool key Escape
fi
# shellcheck disable=SC2086
xdotool mousemove $point click 1
wait_window 'Lumetta ZEMBRA' >/dev/null || fail "clicking the tray icon did not bring the window back"
sleep 0.5
xwininfo -root -tree | grep -q '"lumetta": ("lumetta" "lumetta")  22x' &&
    fail "the tray icon stayed after the window came back"
stop_lumetta

echo "退出 in the tray menu"
# With the editing environment kept, the one file config.ini names stays behind; without, none.
shopt -s nullglob
for keep in 0 1; do
    write_config 最小化到托盘=1 保存编辑环境=$keep
    start_lumetta
    window=$(wait_window 'Lumetta ZEMBRA') || fail "the window did not open"
    hide_into_tray "$window"
    exit_through_tray
    wait_exit "${pids[-1]}" || fail "退出 in the tray menu did not end the program"
    kept=("$work"/lumetta-editor-*.txt)
    if ((keep)); then
        [[ ${#kept[@]} == 1 && ${kept[0]} == "$(config_value 编辑环境文件位置)" ]] ||
            fail "editing environment files [${kept[*]}], config.ini names [$(config_value 编辑环境文件位置)]"
    else
        ((${#kept[@]} == 0)) || fail "editing environment files left without the option: ${kept[*]}"
    fi
done
shopt -u nullglob

echo "退出 in the tray menu with unsaved text"
printf 'saved' >"$work/note.txt"
write_config 最小化到托盘=1
start_lumetta "$work/note.txt"
window=$(wait_window 'note.txt - Lumetta') || fail "the window did not open"
xdotool windowactivate --sync "$window" type 'x'
wait_window '^\* note.txt' >/dev/null || fail "typing did not mark the text changed"
hide_into_tray "$window"
# "取消" keeps the program, still in the tray.
exit_through_tray
question=$(wait_window '关闭确认') || fail "退出 did not ask about the unsaved text"
xdotool windowactivate --sync "$question" key --clearmodifiers Escape
wait_no_window '关闭确认' || fail "取消 did not close the question"
exit_through_tray
question=$(wait_window '关闭确认') || fail "退出 after 取消 did not ask again"
xdotool search --onlyvisible --name 'note.txt - Lumetta' >/dev/null &&
    fail "取消 brought the window out of the tray"
# "否" ends the program without saving.
xdotool windowactivate --sync "$question" key --clearmodifiers alt+n
wait_exit "${pids[-1]}" || fail "退出 answered with 否 did not end the program"
[[ $(cat "$work/note.txt") == saved ]] || fail "否 saved the text"

echo "minimising without the tray option"
write_config
start_lumetta
window=$(wait_window 'Lumetta ZEMBRA') || fail "the window did not open"
xdotool windowminimize "$window"
sleep 1
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN ||
    fail "the window is not a normal minimised window"
xwininfo -root -tree | grep -q '"lumetta": ("lumetta" "lumetta")  22x' &&
    fail "a tray icon appeared without the tray option"
stop_lumetta
echo "desktop end-to-end: ok"
