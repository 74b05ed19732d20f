#pragma once
// The OpenCC configurations the script conversion uses, by file name in OpenCC's data
// directory. The build reads the characters of their dictionaries' keys (keycharacters.h), so
// a configuration used anywhere must be listed here.

#include <array>
#include <string_view>

namespace lumetta::engine::openccconfigs {

inline constexpr std::string_view kToTraditional = "s2t.json";
inline constexpr std::string_view kToTaiwan = "s2tw.json";
inline constexpr std::string_view kToTaiwanPhrases = "s2twp.json";
inline constexpr std::string_view kToHongKong = "s2hk.json";
inline constexpr std::string_view kToSimplified = "t2s.json";

inline constexpr std::array kAll = {kToTraditional, kToTaiwan, kToTaiwanPhrases, kToHongKong,
                                    kToSimplified};

}  // namespace lumetta::engine::openccconfigs
