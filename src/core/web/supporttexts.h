#pragma once
// The support dialog's message and donation address. The program file holds them only
// enciphered (two RC4 passes), so that they do not stand in it as plain text; they are
// deciphered when the dialog opens.

#include <string>
#include <string_view>

namespace lumetta::web {

// The message, GBK text with CR LF line breaks.
std::string supportMessage();

// The donation address, with the site's former domain replaced by its current one; the
// chosen amount's position is appended to it.
std::string donationAddress();

// The two domain names of that replacement.
inline constexpr std::string_view kFormerDonationDomain = "zembrasoft.example.net";
inline constexpr std::string_view kCurrentDonationDomain = "lumetta.example.org";

}  // namespace lumetta::web
