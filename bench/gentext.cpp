// lumetta-gentext SIZE_MB OUTFILE: writes SIZE_MB mebibytes (2^20 bytes each; fractions
// allowed) of generated web-copy GBK text to OUTFILE, for the timing scripts.

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "webcopygenerator.h"

namespace {

// Accepts the argument only if from_chars reads all of it as a finite number above zero, so
// "2.5x", "0", "-1" and "inf" are refused.
bool parseMegabytes(std::string_view argument, double& megabytes) {
    const auto [end, error] =
        std::from_chars(argument.data(), argument.data() + argument.size(), megabytes);
    return error == std::errc() && end == argument.data() + argument.size() && megabytes > 0 &&
           std::isfinite(megabytes);
}

}  // namespace

int main(int argc, char** argv) {
    double megabytes = 0;
    if (argc != 3 || !parseMegabytes(argv[1], megabytes)) {
        std::cerr << "usage: lumetta-gentext SIZE_MB OUTFILE\n";
        return 2;
    }
    // Fractions round to the nearest byte: 0.5 gives 524288 bytes.
    const auto byteCount = static_cast<std::size_t>(std::llround(megabytes * 1024 * 1024));
    const std::string text = lumetta::bench::generateWebCopy(byteCount);

    std::ofstream out(argv[2], std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Checked once after close, this catches a failed open or write as well as a failed final
    // flush, because the stream's failed state persists.
    if (!out) {
        std::cerr << "lumetta-gentext: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
