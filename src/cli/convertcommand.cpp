#include "convertcommand.h"

#include "core/engine/scriptconversion.h"
#include "diagnostics.h"
#include "textjob.h"

namespace lumetta::cli {

int runConvertCommand(const Arguments& arguments) {
    if (!checkScriptConversion()) return kExitFileError;
    const bool toTraditional = arguments.convertTo == ScriptTarget::Traditional;
    return runTextJob(arguments, [toTraditional](std::string_view text) {
        return toTraditional ? engine::convertToTraditional(text)
                             : engine::convertToSimplified(text);
    });
}

}  // namespace lumetta::cli
