#!/usr/bin/env bash
# A newcomer's first look: the bundled sample of text copied from a web page, before and after
# typesetting it with the options such a text needs, and the command that does the same.
#   scripts/show-sample.sh LUMETTA_CLI
set -euo pipefail
cli=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sample=samples/webcopy.txt

# A web copy needs more than the default options: its broken lines joined and its punctuation
# and quotes repaired. Not stripTrailingNoise: it would take the half-width commas and stops
# from the ends of the broken lines before they are repaired, and the joined text lose them.
options=(--defaults --set joinBrokenLines=1 --set fixPunctuation=1 --set fixQuotes=1)

echo "=== $sample, as copied from a web page:"
cat "$root/$sample"
echo
echo "=== Typeset with the default options and joinBrokenLines, fixPunctuation, fixQuotes:"
(cd "$root" && "$cli" "${options[@]}" "$sample")
echo
echo "=== The same from the command line (in $root):"
echo "    build/src/cli/lumetta-cli ${options[*]} $sample"
echo "=== Your own file, with the options of your config.ini: ./run.sh FILE"
