/*
 * Tests for building the news request: newsQueryFields turns a NewsQuery into six strings in a
 * fixed order, percentEncoded escapes each of them byte by byte, and newsRequestAddress puts them
 * after the site and "/soft/qv.asp?" joined by commas. siteAddress, tested last, joins a
 * configured site with a path.
 */
#include "core/web/newsquery.h"

#include <gtest/gtest.h>

#include "core/web/siteaddress.h"

namespace lumetta::web {
namespace {

TEST(NewsQuery, HasTheSixFieldsInOrder) {
    NewsQuery query{.machineCode = "3C2B1A",
                    .launchCount = "17",
                    .hardwareIdentifier = "ABCDEF0123",
                    .checkForUpdates = true};
    const std::array<std::string, 6> ticked = {"3C2B1A",     "3.0.8.4",  "17",
                                               "ABCDEF0123", "\xD5\xE6", "1"};
    EXPECT_EQ(newsQueryFields(query), ticked);
    query.checkForUpdates = false;
    EXPECT_EQ(newsQueryFields(query)[4], "\xBC\xD9");  // "假"
    // A default query counts its launches as the text "0", not as an empty field.
    EXPECT_EQ(NewsQuery{}.launchCount, "0");
}

// Only letters, digits and "-._~" pass unchanged; every other byte, NUL and bytes above 0x7F
// included, becomes "%" and two upper-case hex digits, so "a,b" gives "a%2Cb" and no field can
// hold the comma that separates fields.
TEST(PercentEncoded, KeepsOnlyTheUnreservedCharacters) {
    struct Case {
        std::string bytes, encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"\xD5\xE6", "%D5%E6"},
        {"\xBC\xD9", "%BC%D9"},
        {"a,b&c=d e#f?g/h%", "a%2Cb%26c%3Dd%20e%23f%3Fg%2Fh%25"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(percentEncoded(c.bytes), c.encoded);
}

TEST(NewsRequestAddress, IsTheUpdatePageWithCommaSeparatedEncodedFields) {
    NewsQuery query{.machineCode = "2B1A00",
                    .launchCount = "5",
                    .hardwareIdentifier = "AB CD,",
                    .checkForUpdates = true};
    // The identifier "AB CD," is encoded as "AB%20CD%2C", so its comma doesn't split the list.
    EXPECT_EQ(newsRequestAddress("http://127.0.0.1:8080", query),
              "http://127.0.0.1:8080/soft/qv.asp?2B1A00,3.0.8.4,5,AB%20CD%2C,%D5%E6,1");
    const NewsQuery unticked{.machineCode = "2B1A00",
                             .launchCount = "5",
                             .hardwareIdentifier = "",
                             .checkForUpdates = false};
    // The site's trailing slash isn't doubled, and an empty identifier leaves an empty field
    // between two commas.
    EXPECT_EQ(newsRequestAddress("http://127.0.0.1:8080/", unticked),
              "http://127.0.0.1:8080/soft/qv.asp?2B1A00,3.0.8.4,5,,%BC%D9,1");
}

// With no site, even a blank one, there is no address at all rather than a bare path.
TEST(NewsRequestAddress, IsEmptyWithoutASite) {
    EXPECT_EQ(newsRequestAddress("", NewsQuery{}), "");
    EXPECT_EQ(newsRequestAddress("  ", NewsQuery{}), "");
}

TEST(SiteAddress, JoinsTheSiteAndThePath) {
    struct Case {
        std::string site, path, address;
    } cases[] = {
        {"http://lumetta.example.org", "/bbs/", "http://lumetta.example.org/bbs/"},
        {"https://lumetta.example.org/", "/doradevozi/", "https://lumetta.example.org/doradevozi/"},
        {"http://127.0.0.1:8000//", "/", "http://127.0.0.1:8000/"},
        {"lumetta.example.org", "/", "http://lumetta.example.org/"},  // no scheme: http
        {" http://a.example/ ", "/x", "http://a.example/x"},          // blanks around
        {"http://a.example/mirror", "/bbs/", "http://a.example/mirror/bbs/"},
        {"", "/", ""},
        {" \t", "/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(siteAddress(c.site, c.path), c.address) << c.site;
}

}  // namespace
}  // namespace lumetta::web
