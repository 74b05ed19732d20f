#!/usr/bin/env bash
# Builds Lumetta and typesets FILE (by default the bundled sample of text copied from a web
# page) with lumetta-cli, printing the result. The user's config.ini decides the options.
#   ./run.sh [FILE]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

build_quietly() {
    local log="$lumetta_root/build/run-build.log"
    mkdir -p "$lumetta_root/build"
    if ! build_tree "$lumetta_root/build" --target lumetta-cli >"$log" 2>&1; then
        cat "$log" >&2
        echo "run.sh: the build failed" >&2
        return 1
    fi
}

typeset_in_terminal() {
    "$lumetta_root/build/src/cli/lumetta-cli" "$1"
    if [[ -t 1 ]]; then echo; fi
}

input=${1:-$lumetta_root/samples/webcopy.txt}
install_packages
build_quietly
typeset_in_terminal "$input"
