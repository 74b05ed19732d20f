#include "core/web/siteaddress.h"

namespace lumetta::web {

std::string siteAddress(std::string_view site, std::string_view path) {
    const std::size_t first = site.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    site = site.substr(first, site.find_last_not_of(" \t") - first + 1);
    // The paths bring their own leading "/": a site written with a trailing one would double it.
    while (site.ends_with('/')) site.remove_suffix(1);
    std::string address;
    if (site.find("://") == std::string_view::npos) address = "http://";
    address.append(site).append(path);
    return address;
}

}  // namespace lumetta::web
