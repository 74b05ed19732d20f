#!/usr/bin/env bash
# Runs waylandclipboard_test (its path is the argument) in a headless sway session of its own,
# where wl-copy and wl-paste are the other programs; the test ends the compositor itself to see
# the client survive it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/waylandsession.sh"
start_wayland_session
test_program=$(installed "$1")
status=0
in_session env QT_QPA_PLATFORM=offscreen LUMETTA_TEST_COMPOSITOR_PID="$session_compositor" \
    "$test_program" || status=$?
((status == 0)) || fail "waylandclipboard_test ended with status $status"
