#pragma once
// Addresses on the product's web site, the configuration key "站点地址". The key is empty by
// default, and then the program has no site: it makes no request and opens no site page.

#include <string>
#include <string_view>

namespace lumetta::web {

// `path` (starting with "/") on the site `site`: "http://lumetta.example.org/" and "/bbs/"
// give "http://lumetta.example.org/bbs/". A site written without a scheme is taken as
// "http://" + site. Empty when `site` is empty or only blanks.
std::string siteAddress(std::string_view site, std::string_view path);

}  // namespace lumetta::web
