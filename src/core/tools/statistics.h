#pragma once
// The counts of the text statistics window, on a whole text of GB18030 bytes with CR LF line
// breaks, and the six-line report that the window shows and the user copies.
//
// The counts follow from byte lengths before and after the width conversions
// (text/widthforms.h), with every TAB taken as the letter "a":
//   nonChinese = len(wide(T)) - len(T)
//   chinese    = (2 * len(narrow(T')) - len(wide(T'))) / 2, T' being T without its CR LFs
//   fullWidth  = (len(T) - nonChinese) / 2
//   total      = nonChinese + chinese
// so a Chinese character counts once in chinese and in fullWidth, an ASCII character once in
// nonChinese, a full-width form (the full-width space too) and a line break once in fullWidth
// only. The lengths are counted in one walk over the characters, without building the
// converted texts.
//
// Two kinds of bytes are left out of the character counts, and count in the byte length only:
// a single byte that neither conversion changes (a lone CR or LF, another control byte, a
// stray byte), which the formulas would count as half a Chinese character, and two bytes of
// every four-byte character (which GBK lacks), so that it counts as one character like a
// double-byte one. For GBK text of whole characters the formulas hold as they stand.

#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::tools {

struct TextStatistics {
    std::size_t byteLength = 0;       // 文本大小, a line break counting two bytes
    std::size_t chineseChars = 0;     // 中文字数
    std::size_t nonChineseChars = 0;  // 非中文字数
    std::size_t fullWidthChars = 0;   // 全角字数
    std::size_t totalChars = 0;       // 总字数
    std::size_t lines = 0;            // 段落数: the pieces between CR LFs, empty ones included;
                                      // the empty text has none

    friend bool operator==(const TextStatistics&, const TextStatistics&) = default;
};

TextStatistics countTextStatistics(std::string_view text);

// The report, UTF-8: six lines of label, number and unit, CR LF between them and none after
// the last, such as "文本大小:6 字节\r\n中文字数:1 个\r\n...段落数:2 行".
std::string statisticsReport(const TextStatistics& statistics);

}  // namespace lumetta::tools
