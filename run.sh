#!/usr/bin/env bash
# Builds Lumetta. With a display, starts the window (on FILE when one is given). Without one,
# typesets FILE with lumetta-cli and prints the result, with the options of the user's
# config.ini; without a FILE, prints the bundled sample of text copied from a web page before
# and after typesetting it with the options such a text needs.
#   ./run.sh [FILE]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

build_quietly() {
    local log="$lumetta_root/build/run-build.log"
    mkdir -p "$lumetta_root/build"
    if ! build_tree "$lumetta_root/build" "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "run.sh: the build failed" >&2
        return 1
    fi
}

cli=$lumetta_root/build/src/cli/lumetta-cli

typeset_in_terminal() {
    "$cli" "$@"
    if [[ -t 1 ]]; then echo; fi
}

install_packages
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    build_quietly --target lumetta
    exec "$lumetta_root/build/src/app/lumetta" "$@"
fi
build_quietly --target lumetta-cli
if (($#)); then
    typeset_in_terminal "$1"
else
    "$lumetta_root/scripts/show-sample.sh" "$cli"
fi
echo "run.sh: no display here; on a desktop, ./run.sh [FILE] starts the window" >&2
