#!/usr/bin/env bash
# Installs what the build needs, checks the formatting, builds everything in build/ (warnings
# are errors) and runs every test (the window's tests offscreen and, for the end-to-end ones,
# in an Xvfb server or a headless sway session of their own); builds the Debian packages from
# that tree and checks them; then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs the core and command-line tests there.
# Exits non-zero on the first failure.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

run_tests() {
    local dir=$1
    shift
    (cd "$dir" && ctest --output-on-failure -j "$(nproc)" "$@")
}

# Real Chinese web pages (UTF-8) for the batch tests of the command line.
install_packages debian-reference-zh-cn
"$lumetta_root/scripts/check-format.sh"

build_tree "$lumetta_root/build" -DLUMETTA_WARNINGS_AS_ERRORS=ON
run_tests "$lumetta_root/build"

# The Debian packages, from that Release tree, and their checks.
"$lumetta_root/package.sh"
"$lumetta_root/tests/packaging/package_test.sh" "$lumetta_root/build-package"

build_tree "$lumetta_root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENABLE_SANITIZERS=ON \
    -DLUMETTA_WARNINGS_AS_ERRORS=ON \
    -DENABLE_GUI=OFF
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    run_tests "$lumetta_root/build-asan" -L 'core|cli'
