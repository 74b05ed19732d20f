// Writes the source of builtKeyCharacters(): the characters of every key in the dictionaries
// of the configurations in openccconfigs.h, read through OpenCC itself, so that they are
// exactly what its conversions can match.
//
//   lumetta-key-characters OUTPUT.cpp DATA_DIRECTORY

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/engine/directoryfingerprint.h"
#include "core/engine/openccconfigs.h"
#include "core/text/utf8check.h"

namespace {

// The code points of `utf8`, which OpenCC's dictionaries hold well-formed.
void addCharacters(std::string_view utf8, std::set<char32_t>& characters) {
    // Collects each code point of the key; a set keeps each one once and in ascending order.
    while (!utf8.empty()) {
        const lumetta::text::Utf8Character character = lumetta::text::firstUtf8Character(utf8);
        characters.insert(character.codePoint);
        utf8.remove_prefix(character.length);
    }
}

void addKeys(const opencc::DictPtr& dict, std::set<char32_t>& characters) {
    // Held here: a group of dictionaries makes its lexicon afresh for each call.
    const opencc::LexiconPtr lexicon = dict->GetLexicon();
    // Every key of the lexicon adds its characters, however many characters the key has.
    for (const auto& entry : *lexicon) addCharacters(entry->Key(), characters);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lumetta-key-characters OUTPUT.cpp DATA_DIRECTORY\n", stderr);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path directory = argv[2];
    try {
        std::set<char32_t> characters;
        // The characters from every configuration are merged into one set, so a single table
        // covers all of them.
        for (const std::string_view name : lumetta::engine::openccconfigs::kAll) {
            opencc::Config config;
            // Builds the converter exactly as a conversion would, from the configuration file in
            // the data directory.
            const opencc::ConverterPtr converter = config.NewFromFile((directory / name).string());
            // Only a maximum-match segmentation exposes the dictionary used here; any other kind
            // ends the run with an error instead of giving an incomplete set.
            const auto segmentation = std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(
                converter->GetSegmentation());
            if (!segmentation)
                throw std::runtime_error(std::string(name) + ": unknown segmentation");
            addKeys(segmentation->GetDict(), characters);
            // The dictionaries of each conversion in the chain are read as well as the
            // segmentation's.
            for (const opencc::ConversionPtr& conversion :
                 converter->GetConversionChain()->GetConversions())
                addKeys(conversion->GetDict(), characters);
        }
        // The fingerprint is written next to the characters, so the program can compare it with
        // the directory it later reads.
        const auto fingerprint = lumetta::engine::fingerprintDirectory(directory);
        if (!fingerprint) throw std::runtime_error("cannot read " + directory.string());

        std::filesystem::create_directories(output.parent_path());
        std::ofstream out(output);
        out << "// Made by lumetta-key-characters from " << directory.string()
            << "; not to be edited.\n"
            << "#include \"core/engine/keycharacters.h\"\n\n"
            << "namespace lumetta::engine {\n\n"
            << "namespace {\n\n"
            << "constexpr char32_t kCharacters[] = {";
        // Twelve values per line: `written` 0, 12, 24 and so on starts a new indented line.
        std::size_t written = 0;
        for (const char32_t character : characters)
            out << (written++ % 12 == 0 ? "\n    " : " ") << "0x" << std::hex
                << static_cast<std::uint32_t>(character) << std::dec << ",";
        out << "\n};\n\n"
            << "}  // namespace\n\n"
            << "const KeyCharacters& builtKeyCharacters() {\n"
            << "    static const KeyCharacters built{\"" << directory.string() << "\", 0x"
            << std::hex << *fingerprint << std::dec << "ULL, kCharacters};\n"
            << "    return built;\n"
            << "}\n\n"
            << "}  // namespace lumetta::engine\n";
        // A failed flush means the file was not fully written, which is reported like any other
        // error.
        if (!out.flush()) throw std::runtime_error("cannot write " + output.string());
    } catch (const std::exception& error) {
        // Errors from OpenCC, the file system or the checks above exit with 1, apart from the
        // usage error's 2.
        std::fprintf(stderr, "lumetta-key-characters: %s\n", error.what());
        return 1;
    }
    return 0;
}
