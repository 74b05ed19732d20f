#pragma once
// The editor's one-shot clean-up commands: each takes the whole text, or a selection, as
// GB18030 bytes with CR LF line breaks and returns the new text. None of them consults the
// typesetting options.
//
// They work on whole characters: a bracket, a letter or a space is only taken where a
// character starts, so a double-byte character whose second byte has the code of "[", "]" or
// an ASCII letter passes unchanged. A space is the ASCII space or the full-width space A1 A1;
// a TAB is no space here.

#include <string>
#include <string_view>

namespace lumetta::tools {

enum class LetterCase { Small, Capital };

// Every ASCII letter and every full-width Latin letter (Ａ-Ｚ, ａ-ｚ) in `target` case; every
// other character stays. Serves the whole text and a selection alike, since a selection holds
// whole characters; the empty selection gives the empty text, which changes nothing.
std::string convertLetterCase(std::string_view text, LetterCase target);

// Removes every run from a "[" through the first "]" after it, whatever lies between, so that
// "[a[b]c]" becomes "c]". A "[" with no "]" after it stays, and so does the text after it.
std::string removeBracketedCodes(std::string_view text);

// Removes the spaces at the start of the text and at the start of every line. Linear in the
// text however long the runs of spaces are.
std::string removeParagraphLeadingSpaces(std::string_view text);

// Collapses blank lines into the line break before them. Blank means empty, or exactly one,
// two or four ASCII spaces, or one or two full-width spaces; a line of three spaces, of a TAB
// or of mixed spaces stays. A text that starts with a line break keeps it.
std::string removeBlankLines(std::string_view text);

// Deletes every ASCII space; full-width spaces stay.
std::string removeHalfWidthSpaces(std::string_view text);

enum class Script { Traditional, Simplified };

// The whole text in `target` script through the engine's converters (engine/scriptconversion.h:
// unchanged when they cannot be loaded, which the caller checks first to tell the user).
std::string convertScriptNow(std::string_view text, Script target);

// The status-bar notice after convertScriptNow, UTF-8.
std::string_view scriptConvertedNotice(Script target);

}  // namespace lumetta::tools
