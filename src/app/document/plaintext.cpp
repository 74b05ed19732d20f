#include "app/document/plaintext.h"

namespace lumetta::app {

namespace {

bool changedInPlainText(char16_t unit) {
    return unit == 0x00A0 || unit == 0x2028 || unit == 0x2029 || unit == 0xFDD0 || unit == 0xFDD1;
}

}  // namespace

std::u16string heldTextOf(QStringView text) {
    std::u16string held(static_cast<std::size_t>(text.size()), u'\0');
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'\r') {
            held[length++] = u'\n';
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            held[length++] = unit == 0x2029 || unit == 0xFDD0 || unit == 0xFDD1 ? u'\n' : unit;
        }
    }
    held.resize(length);
    return held;
}

QString plainTextOf(std::u16string_view held) {
    QString text = QString::fromUtf16(held.data(), static_cast<qsizetype>(held.size()));
    // Almost no text holds one: the search runs without a branch per character (vectorised,
    // as fast as the copy), and the replacing only when there is something to replace.
    bool any = false;
    for (const char16_t unit : held) any |= changedInPlainText(unit);
    if (!any) return text;
    for (QChar& unit : text) {
        if (!changedInPlainText(unit.unicode())) continue;
        unit = unit.unicode() == 0x00A0 ? QLatin1Char(' ') : QLatin1Char('\n');
    }
    return text;
}

}  // namespace lumetta::app
