/*
 * Prints the resolved options as an aligned UTF-8 table on standard output. It resolves the
 * options the way a typeset would, then builds one string: a source line, the flags taken in the
 * order optionFlags() gives them, the signature settings and the traditional variant. That string
 * is written in one call.
 */
#include "optionscommand.h"

#include <string_view>

#include "core/config/optionsconfig.h"
#include "core/text/codec.h"
#include "diagnostics.h"
#include "fileio.h"
#include "optionsource.h"

namespace lumetta::cli {

namespace {

// Fields are padded to 22 columns and keys to 16, so the values line up.
constexpr std::size_t kFieldColumn = 22;
constexpr std::size_t kKeyColumn = 16;

// Terminal columns of a UTF-8 text whose non-ASCII characters are all Chinese (two columns).
std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (const char byte : utf8) {
        const auto value = static_cast<unsigned char>(byte);
        // ASCII bytes count one column, UTF-8 lead bytes two, and continuation bytes (0x80 to
        // 0xBF) nothing. For example "首签名", nine bytes, counts six columns.
        if (value < 0x80) {
            width += 1;
        } else if (value >= 0xC0) {
            width += 2;
        }
    }
    return width;
}

void appendPadded(std::string& out, std::string_view text, std::size_t columns) {
    out += text;
    const std::size_t width = displayWidth(text);
    // A text as wide as the column or wider still gets one space. "signaturesEnabled", 17 columns
    // wide, is padded with 5 spaces to reach 22.
    out.append(width < columns ? columns - width : 1, ' ');
}

void appendRow(std::string& out, std::string_view field, std::string_view key,
               std::string_view value) {
    appendPadded(out, field, kFieldColumn);
    appendPadded(out, key, kKeyColumn);
    out += value;
    out += '\n';
}

// Signatures are held as GB18030 with CRLF line breaks, so they are converted to UTF-8 before
// quoting.
std::string quotedSignature(std::string_view gb18030) {
    const std::string utf8 = text::gb18030ToUtf8(gb18030);
    std::string quoted = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A CRLF becomes the two characters \n, and the index skips the LF. A lone LF or CR is
        // copied unchanged.
        if (utf8.compare(i, 2, "\r\n") == 0) {
            quoted += "\\n";
            ++i;
        } else if (utf8[i] == '\\') {
            quoted += "\\\\";
        } else {
            quoted += utf8[i];
        }
    }
    return quoted + "\"";
}

std::string formatOptionsListing(const ResolvedOptions& resolved) {
    const engine::TypesetOptions& options = resolved.options;
    std::string out = "Source: " + resolved.source + "\n";
    for (const engine::OptionFlag& flag : engine::optionFlags())
        appendRow(out, flag.fieldName, flag.configKey, options.*(flag.member) ? "1" : "0");
    appendRow(out, "signaturesEnabled", "首尾签名", options.signaturesEnabled ? "1" : "0");
    appendRow(out, "headSignature", "首签名", quotedSignature(options.headSignature));
    appendRow(out, "tailSignature", "尾签名", quotedSignature(options.tailSignature));
    appendRow(out, "traditionalVariant", config::kTraditionalVariantKey,
              config::traditionalVariantName(options.traditionalVariant));
    return out;
}

}  // namespace

int runOptionsCommand(const Arguments& arguments) {
    ResolvedOptions resolved;
    std::string error;
    if (!resolveOptions(arguments, resolved, error)) {
        printError(error);
        return kExitFileError;
    }
    // The same error string is reused for the write failure; resolution has already succeeded at
    // this point.
    if (!writeStandardOutput(formatOptionsListing(resolved), error)) {
        printError("cannot write standard output: " + error);
        return kExitFileError;
    }
    return kExitSuccess;
}

}  // namespace lumetta::cli
