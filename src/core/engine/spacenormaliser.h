#pragma once
// SpaceNormaliser: the user-defined codes A3 A0 and AA A5 that some pages use for spaces become
// the full-width space, and tabs disappear, so that both count as what they look like when
// trimming. Characters never span a CR LF, so a text can be normalised whole or line by line
// alike, unless deleting tabs brings a CR and an LF together (LineSplitter::Survey).

#include <string>
#include <string_view>

namespace lumetta::engine {

class SpaceNormaliser {
public:
    // The text normalised: the text itself when nothing changes, else a view of a buffer of
    // this object's, valid until the next call.
    std::string_view operator()(std::string_view text);

    // Whether normalising may change the text; false when it certainly leaves it as it is.
    static bool mayChange(std::string_view text);

private:
    void replaceSpecials(std::string_view text);

    std::string m_scratch;
};

}  // namespace lumetta::engine
