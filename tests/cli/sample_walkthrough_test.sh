#!/usr/bin/env bash
# What ./run.sh shows a newcomer without a display: the sample before and after, typeset with
# options that visibly change it, and a command that gives exactly that result.
#   sample_walkthrough_test.sh LUMETTA_CLI
set -euo pipefail
cli=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

shown=$("$root/scripts/show-sample.sh" "$cli")
grep -qF "$(head -3 "$root/samples/webcopy.txt")" <<<"$shown" || fail "the sample is not shown as it is"

command=$(grep -E '^    build/src/cli/lumetta-cli ' <<<"$shown" | sed 's/^ *//') ||
    fail "no command is shown"
read -ra words <<<"$command"
result=$(cd "$root" && "$cli" "${words[@]:1}")
grep -qF "$result" <<<"$shown" || fail "the command shown does not give the result shown"

# Broken lines joined and punctuation repaired, which the default options leave as they are.
joined='店面不大，书架一直顶到天花板'
grep -qF "$joined" <<<"$result" || fail "the sample's broken lines are not joined: $result"
if (cd "$root" && "$cli" --defaults samples/webcopy.txt) | grep -qF "$joined"; then
    fail "the default options join them too: the options shown add nothing"
fi
echo "sample walkthrough: ok"
