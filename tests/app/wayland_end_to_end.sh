#!/usr/bin/env bash
# The real lumetta in a real Wayland session (headless sway): copy-to-typeset hears of copies
# while another Wayland client has the focus and puts the result on the clipboard, leaving a
# single line and its own result alone; the desktop portal's shortcuts (a fake portal on the
# session's private bus) are bound with their preferred keys and typeset the clipboard only
# while one-key typesetting is on; a click on the tray icon hides and shows the window.
#   wayland_end_to_end.sh LUMETTA LUMETTA_CLI FAKE_PORTAL
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/waylandsession.sh"
start_wayland_session
lumetta=$(installed "$1")
cli=$2
fake_portal=$(installed "$3")
app_id=org.example.lumetta.Lumetta
title='Lumetta ZEMBRA'

passage=$'  第一段,被硬换行\n切断了.\n\n\n   第二段  '
second_passage=$'另一段文字,\n也被切断了.'
typeset_of() { printf '%s' "$1" | "$cli" --defaults --output-encoding utf-8 | tr -d '\r'; }
expected=$(typeset_of "$passage")
runs() { config_value CONFIG2; }

# Qt chooses its Wayland platform by itself in a Wayland session.
start_lumetta() {
    start_in_session "$lumetta"
    lumetta_pid=$started_pid
    wait_window_state "$app_id" open "$title" || fail "the window did not open"
}

# Ends lumetta as the desktop does at logout; config.ini has its counters by then.
stop_lumetta() {
    kill "$lumetta_pid"
    for _ in $(seq 100); do
        kill -0 "$lumetta_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "lumetta did not end"
}

# Another client takes the focus, as the browser the user copies from would.
focus_other_client() {
    start_in_session wev
    wait_window_state wev focused || fail "the other client did not get the focus"
}

echo "copy-to-typeset without the focus"
write_config 复制即排版=1 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1 CONFIG2=5
start_lumetta
focus_other_client
printf '%s' "$passage" | copy_as_other_program
wait_clipboard "$expected" || fail "the copy was not typeset: [$(clipboard)]"
[[ $(window_state wev) == focused ]] || fail "typesetting the copy took the focus"
# The result on the clipboard is the program's own: one run, not a second on its result.
sleep 1.5
[[ $(runs) == 6 ]] || fail "$(runs) runs after one passage"
single_line='只有一行,不排版'
printf '%s' "$single_line" | copy_as_other_program
sleep 1.5
[[ $(clipboard) == "$single_line" ]] || fail "a single line was typeset: [$(clipboard)]"
printf '%s' "$second_passage" | copy_as_other_program
wait_clipboard "$(typeset_of "$second_passage")" || fail "a second passage was not typeset"
sleep 1.5
[[ $(runs) == 7 ]] || fail "$(runs) runs after two passages"
stop_lumetta

# A portal of our own on the session's bus; it logs what it is asked in $work/portal.log.
start_portal() {
    : >"$work/portal.log"
    chmod 666 "$work/portal.log"
    start_in_session "$fake_portal" --log "$work/portal.log" --state "$work/home/portal-state" "$@"
    for _ in $(seq 100); do
        grep -q ready "$started_log" && return 0
        sleep 0.1
    done
    fail "the fake portal did not start"
}

# portal_control METHOD ARGUMENT...: the fake portal's control interface.
portal_control() {
    in_session dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
        /org/freedesktop/portal/desktop "org.example.lumetta.FakePortal.$1" "${@:2}" >/dev/null
}

wait_portal_log() {
    for _ in $(seq 100); do
        grep -qx "$1" "$work/portal.log" && return 0
        sleep 0.1
    done
    return 1
}

echo "the portal's shortcuts"
start_portal --status-notifier-watcher
write_config 一键排版=1 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1
start_lumetta
wait_portal_log "BindShortcuts typeset-clipboard=ALT+q toggle-window=SHIFT+F12" ||
    fail "the shortcuts were not bound with their keys: $(cat "$work/portal.log")"
grep -qx "Register $app_id" "$work/portal.log" || fail "the application id was not registered"
focus_other_client
printf '%s' "$passage" | copy_as_other_program
portal_control Activate string:typeset-clipboard
wait_clipboard "$expected" || fail "the portal's ALT+Q did not typeset: [$(clipboard)]"
[[ $(window_state wev) == focused ]] || fail "typesetting through the portal took the focus"
portal_control Activate string:toggle-window
wait_window_state "$app_id" absent "$title" || fail "the portal's SHIFT+F12 did not hide the window"
portal_control Activate string:toggle-window
wait_window_state "$app_id" open "$title" ||
    fail "the portal's SHIFT+F12 did not show the window again"
stop_lumetta

echo "the portal's ALT+Q with one-key typesetting off; the binding is remembered"
: >"$work/portal.log"
write_config 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1
start_lumetta
wait_portal_log ListShortcuts || fail "the second start did not ask the portal"
focus_other_client
printf '%s' "$passage" | copy_as_other_program
portal_control Activate string:typeset-clipboard
sleep 1.5
[[ $(clipboard) == "$passage" ]] || fail "ALT+Q typeset with one-key typesetting off"
grep -q BindShortcuts "$work/portal.log" && fail "the desktop was asked to bind the keys again"
stop_lumetta

echo "the tray: a click hides and shows the window"
write_config 最小化到托盘=1 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1
start_lumetta
tray_item=
for _ in $(seq 100); do
    tray_item=$(sed -n 's/^item //p' "$work/portal.log" | tail -1)
    [[ -n $tray_item ]] && break
    sleep 0.1
done
[[ -n $tray_item ]] || fail "no tray icon was registered"
# A status-notifier item is the service's /StatusNotifierItem unless it names a path itself.
tray_service=${tray_item%%/*}
tray_path=/${tray_item#*/}
[[ $tray_item == */* ]] || tray_path=/StatusNotifierItem
click_tray_icon() {
    in_session dbus-send --session --print-reply --dest="$tray_service" "$tray_path" \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
}
click_tray_icon
wait_window_state "$app_id" absent "$title" || fail "a click on the tray icon did not hide the window"
click_tray_icon
wait_window_state "$app_id" open "$title" ||
    fail "a second click on the tray icon did not show the window"
stop_lumetta
