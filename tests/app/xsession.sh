# shellcheck shell=bash
# Shared by the end-to-end tests of the real program: a private Xvfb server with the openbox
# window manager (and, on request, the trayer tray host), a private config.ini, and helpers to
# find windows and fail with the program's output. Sourcing it starts nothing.

source "$(dirname "${BASH_SOURCE[0]}")/testsession.sh"

# start_x_session [tray]: Xvfb on a free display, openbox, and trayer when asked.
start_x_session() {
    local display
    display=":$((100 + RANDOM % 800))"
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=$display
    # An X11 session, also where the tests themselves run in a Wayland one.
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM
    for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    # A window mapped before the window manager runs may never be managed: wait for it, and
    # for the list of what it supports, which xdotool reads before it activates a window (on a
    # busy machine the list comes a while after the manager's own window). With sessions
    # starting side by side, openbox now and then fails to open a display that is up; it
    # exits at once, and is started again.
    local ready=false wm=
    for _ in $(seq 600); do
        if [[ -z $wm ]] || ! kill -0 "$wm" 2>/dev/null; then
            openbox >/dev/null 2>&1 &
            wm=$!
            pids+=("$wm")
        fi
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
            xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'; then
            ready=true
            break
        fi
        sleep 0.1
    done
    $ready || fail "the window manager did not start on $DISPLAY"
    if [[ ${1:-} == tray ]]; then
        trayer --edge bottom --align right --widthtype pixel --width 200 --heighttype pixel \
            --height 40 --SetDockType false --transparent false >/dev/null 2>&1 &
        pids+=($!)
        sleep 1
    fi
    export LUMETTA_CONFIG=$work/config.ini
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$work/runtime"
}

# write_config KEY=VALUE...: config.ini of the current version with these keys (UTF-8 given,
# GB18030 and CR LF stored).
write_config() {
    { printf '[doradevozi]\r\n版本=3.0.8\r\n'; printf '%s\r\n' "$@"; } |
        iconv -f UTF-8 -t GB18030 >"$LUMETTA_CONFIG"
}

# Waits until a visible window whose name matches $1 exists; prints its id. A first start on
# a fresh machine builds the font cache, which takes a while.
wait_window() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits until no visible window matches $1.
wait_no_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Starts the program with its output in $work/log-N; the pid is the last of pids.
start_lumetta() {
    "$lumetta" "$@" >"$work/log-${#pids[@]}" 2>&1 &
    pids+=($!)
}

# answer_box TITLE [WINDOW]: answers the message box titled TITLE with Return. With WINDOW, a
# visible window of that name must already stand when the box shows: a box on an empty screen
# says nothing of where it comes from.
answer_box() {
    local box
    box=$(wait_window "$1") || fail "no message box \"$1\""
    if [[ -n ${2:-} ]]; then
        xdotool search --onlyvisible --name "$2" >/dev/null 2>&1 ||
            fail "the message box \"$1\" came before the window \"$2\""
    fi
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
}

# Waits until the process $1 has ended.
wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# The value of KEY in config.ini, as UTF-8.
config_value() {
    iconv -f GB18030 -t UTF-8 "$LUMETTA_CONFIG" | sed -n "s/^$1=//p" | tr -d '\r'
}

# The clipboard's text, or empty.
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Copies stdin to the clipboard as another program does (xclip serves it in the background).
copy_as_other_program() {
    xclip -quiet -selection clipboard >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.3
}
