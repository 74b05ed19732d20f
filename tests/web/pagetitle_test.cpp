/*
 * Tests for pageTitle, which returns the raw content of the first complete <title> element, or
 * nullopt when there is none. The tag name matches case-insensitively but exactly, so <titles> is
 * passed over, and attributes are allowed. The content is neither trimmed nor entity-decoded, and
 * its bytes are returned as they are, whatever encoding the page uses.
 */
#include "core/web/pagetitle.h"

#include <gtest/gtest.h>

#include "core/web/newsquery.h"

namespace lumetta::web {
namespace {

TEST(PageTitle, IsTheTitleElementsTextExactly) {
    const std::string agreed(kNewsPageTitle);
    struct Case {
        std::string page;
        std::optional<std::string> title;
    } cases[] = {
        {"<html><head><title>" + agreed + "</title></head></html>", agreed},
        {"<TITLE>" + agreed + "</Title>", agreed},
        {"<title>" + agreed + "  </title>", agreed + "  "},  // trailing spaces kept
        {"<title>\r\n" + agreed + "</title>", "\r\n" + agreed},
        {"<title lang=\"zh\">A &amp; B</title>", "A &amp; B"},  // attributes; no entities
        {"<titles>no</titles><title>yes</title>", "yes"},       // another element first
        {"<title>first</title><title>second</title>", "first"},
        {"<title></title>", ""},
        {"<title>open", std::nullopt},
        {"<title", std::nullopt},
        {"<html><body>no title</body></html>", std::nullopt},
        {"\xC4\xDA<title>\xC4\xDA\xC7\xB6\xD2\xB3</title>", "\xC4\xDA\xC7\xB6\xD2\xB3"},  // GBK
    };
    for (const Case& c : cases) EXPECT_EQ(pageTitle(c.page), c.title) << c.page;
}

}  // namespace
}  // namespace lumetta::web
