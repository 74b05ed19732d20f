#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzzer.cpp) into fuzz/out/: the core library once, through
# the project's own CMake files (so its list of sources lives in one place), compiled with
# clang with coverage instrumentation and the address and undefined-behaviour sanitizers, then
# each target linked against it (OpenCC is opened at run time). A target is linked again only
# when it is older than its source, the shared checks or the library.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$here/out"
build="$out/build"
cxx=${CXX:-clang++-14}

# Debian's clang brings libFuzzer and the sanitizers' runtimes.
source "$root/scripts/setup.sh"
install_packages clang-14

# Debug keeps the assertions; -O1 keeps the fuzzers fast enough.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
common_flags="-O1 -g -fno-omit-frame-pointer $sanitize"

cmake -S "$root" -B "$build" \
    -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DBUILD_TESTING=OFF \
    -DENABLE_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$common_flags -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target lumetta_core -j2

library="$build/src/core/liblumetta_core.a"
# What the core links besides the C library: PCRE2 for the replacement rules' patterns.
core_libraries=$(pkg-config --libs libpcre2-8)
for source in "$here"/*_fuzzer.cpp; do
    target="$out/$(basename "$source" .cpp)"
    if [[ -x $target && $target -nt $source && $target -nt $here/fuzzchecks.h &&
          $target -nt $library ]]; then
        continue
    fi
    # C++23, which clang 14 still calls c++2b.
    # shellcheck disable=SC2086  # the flag lists are meant to split into words
    "$cxx" -std=c++2b $common_flags -fsanitize=fuzzer \
        -I"$root/src" -I"$here" \
        "$source" "$library" $core_libraries -ldl \
        -o "$target"
    echo "built $target"
done
