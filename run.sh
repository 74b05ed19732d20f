#!/usr/bin/env bash
# Builds Lumetta. With a display, starts the window (on FILE when one is given); without one,
# typesets FILE (by default the bundled sample of text copied from a web page) with
# lumetta-cli and prints the result. The user's config.ini decides the options.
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

typeset_in_terminal() {
    "$lumetta_root/build/src/cli/lumetta-cli" "$1"
    if [[ -t 1 ]]; then echo; fi
}

install_packages
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    build_quietly --target lumetta
    exec "$lumetta_root/build/src/app/lumetta" "$@"
fi
build_quietly --target lumetta-cli
typeset_in_terminal "${1:-$lumetta_root/samples/webcopy.txt}"
echo "run.sh: no display here; on a desktop, ./run.sh [FILE] starts the window" >&2
