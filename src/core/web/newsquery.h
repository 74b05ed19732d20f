#pragma once
// The news and update request: a GET of the site's update page with six comma-separated
// fields and no field names. The site answers with a page for the news box.

#include <array>
#include <string>
#include <string_view>

namespace lumetta::web {

inline constexpr std::string_view kProgramVersion = "3.0.8.4";
inline constexpr std::string_view kNewsPagePath = "/soft/qv.asp";
// The title a page must carry, exactly, to be shown in the news box (UTF-8).
inline constexpr std::string_view kNewsPageTitle = "Lumetta\xE5\x86\x85\xE5\xB5\x8C\xE9\xA1\xB5";

struct NewsQuery {
    std::string machineCode;         // machineCode()
    std::string launchCount = "0";   // "CONFIG1" as stored (GBK bytes), "0" when absent
    std::string hardwareIdentifier;  // hardwareIdentifier()
    bool checkForUpdates = false;    // "联网时检查新版本" ticked
};

// The six fields in order, as GBK bytes: machine code, "3.0.8.4", launch count, hardware
// identifier, "真" or "假", "1".
std::array<std::string, 6> newsQueryFields(const NewsQuery& query);

// Every byte but the unreserved ones of URIs (letters, digits, "-", ".", "_", "~") as %XX.
std::string percentEncoded(std::string_view bytes);

// The site's update page with the query: each field percent-encoded, the fields joined by
// literal commas. Empty when no site is configured.
std::string newsRequestAddress(std::string_view site, const NewsQuery& query);

}  // namespace lumetta::web
