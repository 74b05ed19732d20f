#!/usr/bin/env bash
# One instance per user, display and config.ini, with the real lumetta in a real X server: a
# later `lumetta FILE` (relative, with spaces) opens FILE in the running window after the
# unsaved-changes question; --action typeset-clipboard, toggle-window and show reach it, also
# from a start that can load no platform plugin, and with Qt's -platform option; a
# usage error; malformed messages on its socket change nothing; a start after SIGKILL; starts
# at the same moment leave one instance; another config.ini is an instance of its own.
#   instance_end_to_end.sh LUMETTA LUMETTA_CLI
set -euo pipefail
lumetta=$1
cli=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
start_x_session

passage=$'  第一段,被硬换行\n切断了.\n\n\n   第二段  '
expected=$(printf '%s' "$passage" | "$cli" --defaults --output-encoding utf-8 | tr -d '\r')
window_name='Lumetta ZEMBRA'

# A later start: it must hand its request over and end with status 0. Without a running
# instance to take it, it would open a window of its own and never end.
later_start() {
    local status=0
    timeout 60 "$lumetta" "$@" >"$work/log-later" 2>&1 || status=$?
    ((status == 0)) || fail "lumetta $* ended with status $status"
}

# Sends the bytes of stdin to the instance's socket as another program could; prints the
# answer. A refusing instance drops the connection, which may cut the sending short.
send_to_socket() {
    python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
try:
    s.sendall(sys.stdin.buffer.read())
    s.shutdown(socket.SHUT_WR)
    print(s.recv(16).decode(errors="replace"), end="")
except (BrokenPipeError, ConnectionResetError):
    pass
' "$1"
}

# Waits until the instance $1 shows a window whose name matches $2 and lives on.
expect_title() {
    wait_window "$2" >/dev/null || fail "no window \"$2\""
    kill -0 "$1" 2>/dev/null || fail "the first instance has ended"
}

is_minimised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }

echo "a later start with a file"
write_config 全角空格=1 修正空格=1 删除首尾空格=1 修正换行=1
start_lumetta
first=${pids[-1]}
window=$(wait_window "$window_name") || fail "the window did not open"
mkdir "$work/docs"
printf 'first file' >"$work/docs/my notes.txt"
printf 'second file' >"$work/docs/other.txt"
(cd "$work/docs" && later_start "my notes.txt")
expect_title "$first" '^my notes.txt - Lumetta'
# With unsaved changes, the running window asks as "打开" does; "否" opens the file.
xdotool windowactivate --sync "$window" type 'x'
wait_window '^\* my notes.txt' >/dev/null || fail "typing did not mark the text changed"
(cd "$work/docs" && later_start other.txt)
question=$(wait_window '打开前保存确认') || fail "opening did not ask about the unsaved text"
xdotool windowactivate --sync "$question" key --clearmodifiers alt+n
expect_title "$first" '^other.txt - Lumetta'
[[ $(cat "$work/docs/my notes.txt") == 'first file' ]] || fail "否 saved the text"

echo "actions"
printf '%s' "$passage" | copy_as_other_program
later_start --action typeset-clipboard
wait_clipboard "$expected" || fail "--action typeset-clipboard did not typeset: [$(clipboard)]"
later_start --action toggle-window
wait_no_window "$window_name" || fail "--action toggle-window did not hide the window"
later_start --action toggle-window
wait_window "$window_name" >/dev/null || fail "--action toggle-window did not show the window"
# A later start hands its request over without a display of its own: loading a platform
# plugin, a missing one would end it. Qt's own options still work.
QT_QPA_PLATFORM=no-such-platform later_start --action toggle-window
wait_no_window "$window_name" || fail "a start without a platform plugin did not hand over"
later_start -platform xcb --action=toggle-window
wait_window "$window_name" >/dev/null || fail "a start with -platform did not hand over"
xdotool windowminimize "$window"
for _ in $(seq 50); do is_minimised "$window" && break; sleep 0.1; done
is_minimised "$window" || fail "the window did not minimise"
later_start --action show
for _ in $(seq 50); do is_minimised "$window" || break; sleep 0.1; done
is_minimised "$window" && fail "--action show left the window minimised"
later_start --help
grep -q typeset-clipboard "$work/log-later" && grep -q toggle-window "$work/log-later" ||
    fail "--help does not list the actions"
status=0
timeout 60 "$lumetta" --action nonsense >"$work/out" 2>"$work/err" || status=$?
((status == 2)) && grep -q nonsense "$work/err" ||
    fail "an unknown action ended with status $status and said [$(cat "$work/err")]"

echo "malformed messages"
shopt -s nullglob
sockets=("$XDG_RUNTIME_DIR"/lumetta-*.socket)
shopt -u nullglob
((${#sockets[@]} == 1)) || fail "no instance socket in $XDG_RUNTIME_DIR: [${sockets[*]}]"
socket=${sockets[0]}
[[ $(stat -c %a "$socket") == 700 || $(stat -c %a "$socket") == 600 ]] ||
    fail "others may reach the socket: $(stat -c %a "$socket")"
for message in 'garbage' '{"version":2,"action":"open","file":"/etc/hostname"}' \
    '{"version":1,"action":"open","file":"hostname"}' '{"version":1,"action":"toggle-window","x":1}'; do
    answer=$(printf '%s\n' "$message" | send_to_socket "$socket")
    [[ -z $answer ]] || fail "the instance took [$message]: $answer"
done
answer=$(head -c 70000 /dev/zero | tr '\0' a | send_to_socket "$socket")
[[ -z $answer ]] || fail "the instance took 70000 bytes: $answer"
kill -0 "$first" 2>/dev/null || fail "a malformed message ended the instance"
# The clipboard's typesetting went through the editor: the text is changed.
xdotool search --onlyvisible --name '^\* other.txt - Lumetta' >/dev/null ||
    fail "a malformed message changed the window"
# The instance tells of them as it reads them, which may be after the last answer came back.
for _ in $(seq 50); do cat "$work"/log-* | grep -q 'ignored a malformed request' && break; sleep 0.1; done
cat "$work"/log-* | grep -q 'ignored a malformed request' ||
    fail "the malformed messages were not logged"
# The same socket takes a well-formed message: the refusals above came from the checks.
answer=$(printf '{"version":1,"action":"open","file":"%s"}\n' "$work/docs/my notes.txt" |
    send_to_socket "$socket")
[[ $answer == ok ]] || fail "a well-formed message was refused: [$answer]"
question=$(wait_window '打开前保存确认') || fail "opening did not ask about the unsaved text"
xdotool windowactivate --sync "$question" key --clearmodifiers alt+n
expect_title "$first" '^my notes.txt - Lumetta'

echo "another config.ini"
printf 'third file' >"$work/docs/third.txt"
LUMETTA_CONFIG=$work/other.ini write_config
LUMETTA_CONFIG=$work/other.ini start_lumetta "$work/docs/third.txt"
other=${pids[-1]}
wait_window '^third.txt - Lumetta' >/dev/null || fail "the instance of other.ini did not open"
(cd "$work/docs" && LUMETTA_CONFIG=$work/other.ini later_start other.txt)
wait_window '^other.txt - Lumetta' >/dev/null || fail "other.ini's instance did not open the file"
xdotool search --onlyvisible --name '^my notes.txt - Lumetta' >/dev/null ||
    fail "the file went to the instance of another config.ini"
kill -0 "$other" 2>/dev/null || fail "the instance of other.ini has ended"
kill "$other"
wait "$other" 2>/dev/null || true
wait_no_window '^other.txt - Lumetta' || fail "the window of other.ini's instance stayed"

echo "a start after SIGKILL"
kill -9 "$first"
wait "$first" 2>/dev/null || true
[[ -S $socket ]] || fail "SIGKILL left no socket: the check would prove nothing"
wait_no_window '^my notes.txt' || fail "the killed instance's window stayed"
start_lumetta
first=${pids[-1]}
wait_window "$window_name" >/dev/null || fail "a start after SIGKILL opened no window"
(cd "$work/docs" && later_start third.txt)
expect_title "$first" '^third.txt - Lumetta'

echo "starts at the same moment"
# Four starts at once, three rounds: exactly one instance is left, the others end with 0.
alive() {
    local pid count=0
    for pid in "${starts[@]}"; do kill -0 "$pid" 2>/dev/null && count=$((count + 1)); done
    echo "$count"
}
for round in 1 2 3; do
    kill "$first"
    wait "$first" 2>/dev/null || true
    starts=()
    for _ in 1 2 3 4; do
        start_lumetta
        starts+=("${pids[-1]}")
    done
    for _ in $(seq 300); do
        (($(alive) <= 1)) && break
        sleep 0.1
    done
    (($(alive) == 1)) || fail "round $round: $(alive) instances run"
    for pid in "${starts[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            first=$pid
        else
            status=0
            wait "$pid" || status=$?
            ((status == 0)) || fail "round $round: a later start ended with status $status"
        fi
    done
    wait_window "$window_name" >/dev/null || fail "round $round: no window"
    (($(xdotool search --onlyvisible --name "$window_name" | wc -l) == 1)) ||
        fail "round $round: more than one window"
done

echo "typeset-clipboard with no instance running"
kill "$first"
wait "$first" 2>/dev/null || true
printf '%s' "$passage" | copy_as_other_program
start_lumetta --action typeset-clipboard
first=${pids[-1]}
wait_window "$window_name" >/dev/null || fail "--action typeset-clipboard opened no window"
wait_clipboard "$expected" || fail "the first start did not typeset the clipboard: [$(clipboard)]"
echo "instance end-to-end: ok"
