#include "core/web/supporttexts.h"

#include <gtest/gtest.h>

#include "core/text/codec.h"

namespace lumetta::web {
namespace {

TEST(SupportTexts, MessageDeciphersToGbkText) {
    const std::string message = supportMessage();
    // Whole GBK text: converting it there and back loses nothing.
    EXPECT_EQ(text::utf8ToGb18030(text::gb18030ToUtf8(message)), message);
    EXPECT_TRUE(message.starts_with("\xA1\xA1\xA1\xA1Lumetta"));  // two full-width spaces
    EXPECT_NE(message.find("\r\n"), std::string::npos);
}

TEST(SupportTexts, DonationAddressIsOnTheCurrentDomain) {
    const std::string address = donationAddress();
    EXPECT_EQ(address,
              "https://" + std::string(kCurrentDonationDomain) + "/support/donate?amount=");
    EXPECT_EQ(address.find(kFormerDonationDomain), std::string::npos);
}

}  // namespace
}  // namespace lumetta::web
