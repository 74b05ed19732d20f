#pragma once
// The file name offered when an unnamed document is saved for the first time: the start of
// its first non-blank line up to the first separator, or a book title in its marks.

#include <string>
#include <string_view>

namespace lumetta::document {

// `text` and the result are GB18030 bytes (CR LF line breaks). The result has no extension;
// it may be empty. Cuts at 500 and 150 bytes never split a character: a character that would
// be cut is left out whole.
std::string suggestFileName(std::string_view text);

}  // namespace lumetta::document
