#!/usr/bin/env bash
# Builds the typeset fuzzer into fuzz/out/typeset_fuzzer: the core library through the
# project's own CMake files (so its list of sources lives in one place), compiled with clang
# with coverage instrumentation and the address and undefined-behaviour sanitizers, then the
# fuzz target linked against it (OpenCC is opened at run time).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$here/out"
build="$out/build"
cxx=${CXX:-clang++-14}

# Debug keeps the assertions; -O1 keeps the fuzzer fast enough.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
common_flags="-O1 -g -fno-omit-frame-pointer $sanitize"

cmake -S "$root" -B "$build" \
    -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DBUILD_TESTING=OFF \
    -DENABLE_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$common_flags -fsanitize=fuzzer-no-link"
cmake --build "$build" --target lumetta_core -j2

# shellcheck disable=SC2046,SC2086  # the flag lists are meant to split into words
"$cxx" -std=c++20 $common_flags -fsanitize=fuzzer \
    -I"$root/src/core" \
    "$here/typeset_fuzzer.cpp" \
    "$build/src/core/liblumetta_core.a" \
    -ldl \
    -o "$out/typeset_fuzzer"
echo "built $out/typeset_fuzzer"
