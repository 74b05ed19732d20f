#!/usr/bin/env bash
# The mutant check: small deliberate faults in the core (an entry removed from a table, a
# comparison flipped, a boundary moved by one, a state not carried), put in one at a time, each
# of which the core and command-line tests must catch. Not part of ./test.sh: it builds and runs
# those tests once per mutant, which takes a while.
#
#   tests/mutants.sh           every mutant
#   tests/mutants.sh NAME...   only the mutants named
#   tests/mutants.sh --list    the names, without building anything
#   tests/mutants.sh --check   only whether every mutant still finds its original text
#
# The tree (tracked and untracked files, not the ignored build folders) is copied once into a
# temporary folder and configured there without the desktop program. For each mutant the
# original text is replaced, the tests are built incrementally and run (labels core and cli,
# stopping at the first failure), and the file is put back. Prints for every mutant the test
# that killed it or SURVIVED, then a summary.
#
# Exit status: 0 when every mutant was killed or is an explained survivor; 1 when a mutant
# survived without an explanation, no longer finds its original text (stale: the code moved on,
# so the mutant must be updated), matches it more than once, or does not build; 2 when the
# unmutated tree fails to build or to pass its tests.
#
# Environment: MUTANT_JOBS (default 2) for the build and the tests; MUTANT_KEEP=1 keeps the
# temporary folder; MUTANT_ALL_KILLERS=1 runs every test for each mutant (a few seconds more
# each) and names every test that fails, not just the first.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${MUTANT_JOBS:-2}

# Each mutant starts with "== NAME | FILE" (FILE relative to the top of the tree). Lines "- "
# hold the original text, lines "+ " its replacement (several lines of either are joined with
# line breaks; a lone "-" or "+" is an empty line). The original must occur exactly once in
# the file; it may be part of a line. A line "~ " marks a mutant that is expected to survive
# because it cannot change any output, and says why.
mutant_list() {
    cat <<'MUTANTS'
# --- Tables ----------------------------------------------------------------------------------

== closing-mark-question-removed | src/core/engine/rejoin.h
- "\xA1\xA3", "\xA3\xBF", ".",
+ "\xA1\xA3", ".",

== closing-mark-bracket-changed | src/core/engine/rejoin.h
- "}",        "\xA1\xBF",
+ "}",        "\xA1\xBE",

== corner-closing-mark-changed | src/core/engine/rejoin.h
- kCornerClosingMarks[] = {"\xA1\xB9", "\xA1\xBB"};
+ kCornerClosingMarks[] = {"\xA1\xB9", "\xA1\xBA"};

== leading-noise-bound-lowered | src/core/engine/noise.cpp
- if (byte < 0x01 || byte > 0x7F) break;
+ if (byte < 0x01 || byte > 0x7E) break;

== trailing-noise-ascii-bound-lowered | src/core/engine/noise.cpp
- return (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) ||
+ return (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x7F) ||

== trailing-noise-full-width-space-changed | src/core/engine/noise.cpp
-            character == "\xA1\xA1";
+            character == "\xA1\xA2";

== width-pairs-last-moved | src/core/text/widthforms.h
- static bool hasForm(unsigned char ascii) { return ascii >= kFirst && ascii <= kLast; }
+ static bool hasForm(unsigned char ascii) { return ascii >= kFirst && ascii <= kLast + 1; }

== half-width-opening-single-quote-removed | src/core/engine/widthconversion.cpp
-     map.set('\xA1', '\xAE', '\'');  // ‘
+     // ‘

== punctuation-question-and-exclamation-swapped | src/core/engine/punctuation.cpp
-     {'?', "\xA3\xBF", kQuestionMark, 0},     // ？
-     {'!', "\xA3\xA1", kExclamationMark, 0},  // ！
+     {'!', "\xA3\xA1", kExclamationMark, 0},  // ！
+     {'?', "\xA3\xBF", kQuestionMark, 0},     // ？

== punctuation-colon-form-changed | src/core/engine/punctuation.cpp
- {':', "\xA3\xBA", kColon, 0},
+ {':', "\xA1\xC3", kColon, 0},

== punctuation-closing-parenthesis-changed | src/core/engine/punctuation.cpp
- {")", "\xA3\xA9"},
+ {")", "\xA3\xA8"},

== punctuation-ellipsis-cap-moved | src/core/engine/punctuation.cpp
- kEllipsisCap = {"\xA1\xAD", "\xA1\xAD\xA1\xAD\xA1\xAD"};
+ kEllipsisCap = {"\xA1\xAD", "\xA1\xAD\xA1\xAD\xA1\xAD\xA1\xAD"};

== punctuation-comma-run-not-noted | src/core/engine/punctuation.cpp
- {',', "\xA3\xAC", kComma, kCommaRun},
+ {',', "\xA3\xAC", kComma, 0},

== quote-form-full-width-single-made-double | src/core/engine/quotes.cpp
- {"\xA3\xA7", '\''},
+ {"\xA3\xA7", '"'},

== corner-quote-form-made-double | src/core/engine/quotes.cpp
- {"\xA1\xBA", '\''}
+ {"\xA1\xBA", '"'}

== corner-quotes-opening-single-changed | src/core/engine/cornerquotes.cpp
-         case 0xAE:
-             return 0xBA;
+         case 0xAE:
+             return 0xBB;

== statistics-tab-not-counted | src/core/tools/statistics.cpp
- if (byte == '\t' || text::FullWidthForAscii::hasForm(byte)) {
+ if (text::FullWidthForAscii::hasForm(byte)) {

== date-macro-minute-renamed | src/core/engine/signatures.cpp
- {"#II", [](const LocalTime& t) { return twoDigits(t.minute); }},
+ {"#MI", [](const LocalTime& t) { return twoDigits(t.minute); }},

== blank-line-four-spaces-made-three | src/core/tools/textcommands.cpp
- "\r\n    \r\n",              // four
+ "\r\n   \r\n",               // four

== chapter-numeral-liang-removed | src/core/engine/chapterheadings.cpp
- "\xB0\xD9", "\xC7\xA7", "\xCD\xF2", "\xC1\xBD",
+ "\xB0\xD9", "\xC7\xA7", "\xCD\xF2",

# --- Decisions of the engine ------------------------------------------------------------------

== rejoin-ascii-marks-not-tried | src/core/engine/rejoin.cpp
- for (const std::size_t length : {std::size_t{2}, std::size_t{1}}) {
+ for (const std::size_t length : {std::size_t{2}}) {

== rejoin-indented-break-by-spaces-kept | src/core/engine/rejoin.cpp
-     eraseAll(text, "\r\n    ", latinSpace);
+

== rejoin-one-blank-line-separator-flipped | src/core/engine/rejoin.cpp
- return options.indentBlankLines ? crLf + ind + crLf : crLf + crLf + ind;
+ return options.indentBlankLines ? crLf + crLf + ind : crLf + ind + crLf;

== rejoin-chain-of-marks-not-merged | src/core/engine/rejoin.cpp
-         afterMark = true;
+         afterMark = false;

== rejoin-latin-joiner-firm-start-moved | src/core/engine/rejoin.cpp
- if (pos + 4 <= firmEnd) m_firmStart = pos;
+ if (pos + 3 <= firmEnd) m_firmStart = pos;
~ the character before pos then has its four bytes before firmEnd, so pos stays a start

== quotes-single-opens-only-between-chinese | src/core/engine/quotes.cpp
- if (nextSingle == kOpeningSingle && (!afterHalfWidth || !throughHalfWidth)) {
+ if (nextSingle == kOpeningSingle && (!afterHalfWidth && !throughHalfWidth)) {

== quotes-double-pairing-not-carried | src/core/engine/quotes.cpp
- std::string normaliseQuotesAndHandOutDoubles(std::string line, std::string& nextDouble,
+ std::string normaliseQuotesAndHandOutDoubles(std::string line, std::string nextDouble,

== punctuation-earlier-views-not-restarted | src/core/engine/punctuation.cpp
-             earlier->view.restartAt(after);
+             (void)earlier;

== punctuation-book-title-run-longer | src/core/engine/punctuation.cpp
- if (end - pos == 2) {
+ if (end - pos >= 2) {

== signatures-head-line-break-kept | src/core/engine/signatures.cpp
- buffer.removeFront(last.lastHead.size() + (crLfFollows ? 2 : 0));
+ buffer.removeFront(last.lastHead.size());

== signatures-tail-not-remembered | src/core/engine/signatures.cpp
-         last.lastTail = expandDateMacros(options.tailSignature, clock);
-         buffer.append(text::kCrLf);
-         buffer.append(last.lastTail);
+         buffer.append(text::kCrLf);
+         buffer.append(expandDateMacros(options.tailSignature, clock));

== typeset-blank-lines-dropped-without-fix-line-breaks | src/core/engine/linearranger.cpp
- if (!blank || !m_options.fixLineBreaks) {
+ if (!blank) {

== typeset-tail-clean-up-without-indentation-test | src/core/engine/typeset.cpp
- } else if (!indentation.empty() && result.endsWith(indentedBreak)) {
+ } else if (result.endsWith(indentedBreak)) {
~ with an empty indentation the indented break is CR LF alone, which the branch before removes

== latin-spacing-addresses-spaced | src/core/engine/latinspacing.cpp
- const bool spaced = !isAddress(run);
+ const bool spaced = true;

== chapter-heading-length-moved | src/core/engine/chapterheadings.cpp
- if (charCountUpTo(line, kMaxHeadingChars) > kMaxHeadingChars) return false;
+ if (charCountUpTo(line, kMaxHeadingChars) >= kMaxHeadingChars) return false;

== ranges-double-quote-mended-without-flipping-the-end-state | src/core/engine/typeset.cpp
- takeOtherDoubleQuote(run.end.quotes);
+ (void)run.end;

== ranges-rest-kept-one-byte-late | src/core/engine/typeset.cpp
- head.append(run.out.view().substr(checkpoint.arrangedSize));
+ head.append(run.out.view().substr(checkpoint.arrangedSize + 1));

== ranges-odd-double-quotes-not-counted | src/core/engine/typeset.cpp
- if (start.nextDouble != end.nextDouble)
+ if (false)
~ a range mended from a wrong count starts from a state that the check in order then finds wrong, and is arranged again: only the speed changes

== ranges-single-quote-state-not-compared | src/core/engine/typeset.cpp
- a.quotes.nextSingle != b.quotes.nextSingle);
+ false);

== ranges-mended-in-place-despite-stray-bytes | src/core/engine/typeset.cpp
- if (!text::holdsOnlyWholeCharacters(run.lines)) return;
+ if (false) return;

== ranges-heading-state-not-compared | src/core/engine/typeset.cpp
- m_options.keepChapterHeadings && a.afterText != b.afterText;
+ false;

== ranges-cut-after-the-line-break | src/core/parallel/lineranges.cpp
- start = end + kCrLf.size();
-     }
-     ranges.push_back(text.substr(start));
+ start = end + kCrLf.size() + 1;
+     }
+     ranges.push_back(text.substr(start));

== rules-part-end-not-watched | src/core/text/pattern.cpp
- const int result = session.match(subject, pos, lastWasEmpty, textGoesOn);
+ const int result = session.match(subject, pos, lastWasEmpty, false);

== rules-match-at-part-end-kept | src/core/text/pattern.cpp
- if (textGoesOn && found && session.start(0) >= to) break;
+ if (textGoesOn && result == PCRE2_ERROR_PARTIAL && session.start(0) >= to) break;

# --- Configuration file, batch and undo --------------------------------------------------------

== ini-names-compared-with-case | src/core/config/inifile.cpp
- if (asciiLower(a[pos]) != asciiLower(b[pos])) return false;
+ if (a[pos] != b[pos]) return false;

== ini-later-section-of-the-same-name-read | src/core/config/inifile.cpp
-             if (inSection) return std::nullopt;
+

== ini-new-key-right-after-the-header | src/core/config/inifile.cpp
-         insertAt = i + 1;
+

== html-line-feeds-removed-after-line-breaks | src/core/batch/htmltotext.cpp
-     {"\n", ""},
-     {"\t", ""},
-     {"<br>", "\r\n"},
+     {"\t", ""},
+     {"<br>", "\r\n"},
+     {"\n", ""},

== batch-list-html-refused | src/core/batch/batchfilelist.cpp
- if (equalsIgnoringAsciiCase(extension, "htm") || equalsIgnoringAsciiCase(extension, "html"))
+ if (equalsIgnoringAsciiCase(extension, "htm"))

== batch-list-initialising-row-removed | src/core/batch/batchfilelist.cpp
- if (state == RowState::Initialising || state == RowState::Converting) continue;
+ if (state == RowState::Converting) continue;

== batch-list-paths-kept-after-clearing | src/core/batch/batchfilelist.cpp
-     m_addedPaths.clear();
+

== undo-possible-at-the-first-slot | src/core/document/undohistory.h
- bool canUndo() const { return m_position >= 2; }
+ bool canUndo() const { return m_position >= 1; }

== undo-last-slot-not-overwritten | src/core/document/undohistory.cpp
- if (m_position < m_slotCount) {
+ if (m_position <= m_slotCount) {

== undo-redo-takes-a-snapshot | src/core/document/undohistory.cpp
-     m_skipSnapshot = true;
+
MUTANTS
}

names=() files=() originals=() replacements=() reasons=()

parse_mutants() {
    local line name="" file="" reason="" original_lines=() replacement_lines=()
    finish() {
        [[ -n $name ]] || return 0
        local IFS=$'\n'  # the lines of the original and of the replacement, joined
        names+=("$name") files+=("$file") originals+=("${original_lines[*]}")
        replacements+=("${replacement_lines[*]}") reasons+=("$reason")
    }
    while IFS= read -r line; do
        case $line in
        '== '*)
            finish
            line=${line#== }
            name=${line%% | *} file=${line#* | } reason="" original_lines=() replacement_lines=()
            ;;
        '- '* | '-') original_lines+=("${line:2}") ;;
        '+ '* | '+') replacement_lines+=("${line:2}") ;;
        '~ '*) reason=${line#\~ } ;;
        '' | '#'*) ;;
        *)
            echo "mutants.sh: a line of the list that means nothing: $line" >&2
            exit 2
            ;;
        esac
    done < <(mutant_list)
    finish
}

parse_mutants

if [[ ${1:-} == --list ]]; then
    printf '%s\n' "${names[@]}"
    exit 0
fi

check_only=0
if [[ ${1:-} == --check ]]; then
    check_only=1
    shift
fi
selected=()
if (($#)); then
    for wanted in "$@"; do
        found=0
        for i in "${!names[@]}"; do
            if [[ ${names[i]} == "$wanted" ]]; then
                selected+=("$i")
                found=1
            fi
        done
        ((found)) || { echo "mutants.sh: no mutant named $wanted" >&2; exit 2; }
    done
else
    selected=("${!names[@]}")
fi

# The file's text with the mutant put in, on stdout; fails with a message when the original
# text is not there exactly once.
mutated_text() {
    local path=$1 original=$2 replacement=$3 content rest
    content=$(cat "$path" && printf x)
    content=${content%x}
    rest=${content#*"$original"}
    if [[ $rest == "$content" ]]; then
        echo "original text not found (stale mutant)"
        return 1
    fi
    if [[ $rest == *"$original"* ]]; then
        echo "original text found more than once"
        return 1
    fi
    printf '%s' "${content%%"$original"*}$replacement$rest"
}

# Every mutant is checked against the tree before anything is built, so that stale ones show
# at once.
stale=0
for i in "${selected[@]}"; do
    if [[ ! -f $root/${files[i]} ]]; then
        printf 'STALE  %s: %s does not exist\n' "${names[i]}" "${files[i]}"
        stale=$((stale + 1))
    elif ! problem=$(mutated_text "$root/${files[i]}" "${originals[i]}" "${replacements[i]}"); then
        printf 'STALE  %s: %s in %s\n' "${names[i]}" "$problem" "${files[i]}"
        stale=$((stale + 1))
    fi
done
if ((stale)); then
    echo "mutants.sh: $stale mutant(s) no longer fit the code; update them in tests/mutants.sh" >&2
    exit 1
fi
if ((check_only)); then
    echo "all ${#selected[@]} mutants fit the code"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lumetta-mutants.XXXXXX")
if [[ ${MUTANT_KEEP:-0} == 1 ]]; then
    echo "working folder: $work"
else
    trap 'rm -rf "$work"' EXIT
fi
tree=$work/tree
build=$work/build
mkdir -p "$tree"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"

build_tests() {
    cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1
}

# Runs the core and command-line tests; on a failure prints the failing test's name (all of
# them, with MUTANT_ALL_KILLERS=1) and returns 1.
run_tests() {
    local failed=$build/Testing/Temporary/LastTestsFailed.log stop=(--stop-on-failure)
    [[ ${MUTANT_ALL_KILLERS:-0} == 1 ]] && stop=()
    rm -f "$failed"
    if (cd "$build" && ctest -L 'core|cli' -j "$jobs" "${stop[@]}" >"$work/test.log" 2>&1); then
        return 0
    fi
    if [[ -s $failed ]]; then
        cut -d: -f2- "$failed" | paste -sd ' ' -
    else
        echo "(ctest failed without naming a test; see its log)"
    fi
    return 1
}

started=$SECONDS
echo "configuring and building the unmutated tree in $work"
cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DENABLE_GUI=OFF -DBUILD_TESTING=ON \
    -DENABLE_BENCH=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; echo "mutants.sh: configuring failed" >&2; exit 2; }
build_tests || { tail -n 40 "$work/build.log" >&2; echo "mutants.sh: the tree does not build" >&2; exit 2; }
if ! failed=$(run_tests); then
    tail -n 40 "$work/test.log" >&2
    echo "mutants.sh: the unmutated tree fails $failed" >&2
    exit 2
fi
echo "baseline built and passing in $((SECONDS - started)) s"

killed=0 explained=0 survived=() broken=() explained_killed=()
count=${#selected[@]}
number=0
for i in "${selected[@]}"; do
    number=$((number + 1))
    name=${names[i]} path=$tree/${files[i]}
    mutant_started=$SECONDS
    cp -p "$path" "$work/original"
    mutated_text "$path" "${originals[i]}" "${replacements[i]}" >"$work/mutated"
    cp "$work/mutated" "$path"
    if ! build_tests; then
        outcome="DOES NOT BUILD"
        broken+=("$name")
        cp "$work/build.log" "$work/$name.build.log"
    elif failed=$(run_tests); then
        if [[ -n ${reasons[i]} ]]; then
            outcome="survived, explained: ${reasons[i]}"
            explained=$((explained + 1))
        else
            outcome="SURVIVED"
            survived+=("$name")
        fi
    else
        outcome="killed by $failed"
        killed=$((killed + 1))
        [[ -z ${reasons[i]} ]] || explained_killed+=("$name")
    fi
    # Back to the original bytes; the new time stamp makes the next build compile it again.
    cp "$work/original" "$path"
    touch "$path"
    printf '[%d/%d] %-55s %s (%d s)\n' "$number" "$count" "$name" "$outcome" \
        $((SECONDS - mutant_started))
done

echo
echo "mutants: $count; killed: $killed; explained survivors: $explained;" \
    "unexplained survivors: ${#survived[@]}; not building: ${#broken[@]}" \
    "($((SECONDS - started)) s)"
for name in "${explained_killed[@]}"; do
    echo "note: $name is listed as a survivor but was killed; its explanation can go"
done
for name in "${survived[@]}"; do echo "SURVIVED: $name"; done
for name in "${broken[@]}"; do echo "DOES NOT BUILD: $name (log kept only with MUTANT_KEEP=1)"; done
((${#survived[@]} == 0 && ${#broken[@]} == 0))
