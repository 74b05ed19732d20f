/*
 * Counts the statistics window's figures in one walk over the GB18030 characters, and formats them
 * as the six-line report.
 */
#include "core/tools/statistics.h"

#include "core/text/gb18030.h"
#include "core/text/widthforms.h"

namespace lumetta::tools {

TextStatistics countTextStatistics(std::string_view text) {
    const text::AsciiForTwoByte& halfWidth = text::halfWidthMap();
    std::size_t widened = 0;   // len(wide(T)) - len(T): one byte more per ASCII form, TAB as "a"
    std::size_t narrowed = 0;  // len(T) - len(narrow(T)): one byte less per full-width form
    std::size_t lineBreaks = 0;
    std::size_t uncounted = 0;  // bytes that make no character in the counts
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = text::charLength(text, pos);
        const auto byte = static_cast<unsigned char>(text[pos]);
        // A TAB counts with the ASCII forms, as one byte more in the widened text.
        if (length == 1) {
            if (byte == '\t' || text::FullWidthForAscii::hasForm(byte)) {
                ++widened;
            } else if (byte == '\r' && text.substr(pos + 1, 1) == "\n") {
                ++lineBreaks;
                length = 2;
            } else {
                ++uncounted;
            }
        } else if (length == 2 && halfWidth(text[pos], text[pos + 1]) != '\0') {
            ++narrowed;
        } else if (length == 4) {
            // Only two of its four bytes stay in charBytes, so it weighs as one double-byte
            // character.
            uncounted += 2;
        }
        pos += length;
    }

    TextStatistics statistics;
    statistics.byteLength = text.size();
    statistics.nonChineseChars = widened;
    const std::size_t charBytes = text.size() - uncounted;
    // 2 * len(narrow(T')) - len(wide(T')), T' being the text without its line breaks.
    const std::size_t withoutBreaks = charBytes - 2 * lineBreaks;
    // For example, "中a" is D6 D0 61: widened 1, narrowed 0, withoutBreaks 3. That gives 2 * 3 - 4
    // = 2, so one Chinese character.
    const std::size_t doubleChinese = 2 * (withoutBreaks - narrowed) - (withoutBreaks + widened);
    statistics.chineseChars = doubleChinese / 2;
    // Each CR LF contributes its two bytes here, so it counts as one full-width character.
    statistics.fullWidthChars = (charBytes - widened) / 2;
    statistics.totalChars = statistics.nonChineseChars + statistics.chineseChars;
    statistics.lines = text.empty() ? 0 : lineBreaks + 1;
    return statistics;
}

std::string statisticsReport(const TextStatistics& statistics) {
    const auto line = [](std::string_view label, std::size_t number, std::string_view unit) {
        return std::string(label) + std::to_string(number) + std::string(unit);
    };
    return line("文本大小:", statistics.byteLength, " 字节\r\n") +
           line("中文字数:", statistics.chineseChars, " 个\r\n") +
           line("非中文字数:", statistics.nonChineseChars, " 个\r\n") +
           line("全角字数:", statistics.fullWidthChars, " 个\r\n") +
           line("总字数:", statistics.totalChars, " 个\r\n") +
           line("段落数:", statistics.lines, " 行");
}

}  // namespace lumetta::tools
