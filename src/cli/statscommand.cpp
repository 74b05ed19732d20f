#include "statscommand.h"

#include "core/text/codec.h"
#include "core/tools/statistics.h"
#include "textjob.h"

namespace lumetta::cli {

int runStatsCommand(const Arguments& arguments) {
    return runTextJob(arguments, [](std::string_view text) {
        // The report is UTF-8; the job writes engine text, encoded as the output asks. A
        // final line break ends the last line on a terminal.
        return onePiece(
            text::utf8ToGb18030(tools::statisticsReport(tools::countTextStatistics(text))) +
            "\r\n");
    });
}

}  // namespace lumetta::cli
