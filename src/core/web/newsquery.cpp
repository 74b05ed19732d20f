/*
 * Builds the news request address. newsQueryFields lists the six query values in their fixed
 * order, percentEncoded escapes each one, and newsRequestAddress joins them after the site's news
 * page address, with "?" before the first and "," between the rest.
 */
#include "core/web/newsquery.h"

#include "core/web/siteaddress.h"

namespace lumetta::web {

std::array<std::string, 6> newsQueryFields(const NewsQuery& query) {
    // "真" and "假" in GBK: the site reads the query as GBK.
    return {query.machineCode,
            std::string(kProgramVersion),
            query.launchCount,
            query.hardwareIdentifier,
            query.checkForUpdates ? "\xD5\xE6" : "\xBC\xD9",
            "1"};
}

// Only the RFC 3986 unreserved bytes pass unchanged. "," itself becomes "%2C" and GBK "真" becomes
// "%D5%E6", so the commas joining the fields never occur inside one.
std::string percentEncoded(std::string_view bytes) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string newsRequestAddress(std::string_view site, const NewsQuery& query) {
    // If siteAddress gives nothing, no fields are appended and the request address is empty.
    std::string address = siteAddress(site, kNewsPagePath);
    if (address.empty()) return {};
    char separator = '?';
    for (const std::string& field : newsQueryFields(query)) {
        address += separator;
        address += percentEncoded(field);
        separator = ',';
    }
    return address;
}

}  // namespace lumetta::web
