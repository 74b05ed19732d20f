#pragma once
// Engine text (GB18030) from UTF-8 literals, so that tables of Chinese cases stay readable.

#include <string>
#include <string_view>

#include "core/text/codec.h"

namespace lumetta::testsupport {

inline std::string gb(std::string_view utf8) {
    return text::utf8ToGb18030(utf8);
}

}  // namespace lumetta::testsupport
