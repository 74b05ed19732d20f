#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted by .clang-format, with the pinned
# clang-format version (another version formats some constructs differently). Lists the files
# that drift and exits 1; `scripts/check-format.sh --fix` formats them in place.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
clang_format=clang-format-14

mapfile -t files < <(cd "$root" && git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
cd "$root"
if [[ ${1:-} == --fix ]]; then
    "$clang_format" -i "${files[@]}"
    exit 0
fi
drifting=()
for file in "${files[@]}"; do
    "$clang_format" --dry-run --Werror "$file" >/dev/null 2>&1 || drifting+=("$file")
done
if ((${#drifting[@]})); then
    printf 'not formatted by .clang-format (scripts/check-format.sh --fix):\n' >&2
    printf '  %s\n' "${drifting[@]}" >&2
    exit 1
fi
