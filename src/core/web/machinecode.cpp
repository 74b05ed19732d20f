#include "core/web/machinecode.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace lumetta::web {

namespace {

std::string without(std::string text, std::string_view removed) {
    std::erase_if(text, [removed](char c) { return removed.find(c) != std::string_view::npos; });
    return text;
}

}  // namespace

std::string machineCode(std::uint32_t machineNumber) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(machineNumber));
    const std::string_view digits(hex);
    // A pair that starts past the end contributes nothing, one that ends past it what there is.
    const auto pair = [digits](std::size_t start) {
        return start < digits.size() ? digits.substr(start, 2) : std::string_view();
    };
    std::string code;
    for (const std::size_t start : {4u, 2u, 0u}) code += pair(start);
    code.resize(std::max<std::size_t>(code.size(), 6), '0');
    return code;
}

std::string hardwareIdentifier(const std::array<std::string, 4>& texts) {
    // The first text that is not empty is chosen before its characters are removed.
    constexpr std::string_view removed[] = {"-", "-/", "", ""};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].empty()) return without(texts[i], removed[i]);
    return {};
}

}  // namespace lumetta::web
