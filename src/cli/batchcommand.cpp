/*
 * Runs a batch from the command line. It resolves the options, creates the output folder, and
 * builds a batch file list from the inputs, reporting any inputs the list refused. It then
 * converts each row through one BatchRun that shares one EngineState with the loaded replacement
 * rules. A read or write failure on one file is reported and the remaining files are still
 * converted. Outputs that finish() reports lost and any rule problems are reported after the loop,
 * and any failure at any stage gives kExitFileError.
 */
#include "batchcommand.h"

#include "core/batch/batchfilelist.h"
#include "core/batch/batchrun.h"
#include "core/batch/outputfolder.h"
#include "diagnostics.h"
#include "optionsource.h"
#include "rulesource.h"
#include "terminalprogress.h"

namespace lumetta::cli {

namespace {

// The command line reports failures only; a file's steps need no display.
class QuietSteps : public batch::BatchFileObserver {
public:
    void fileRead(std::size_t) override {}
    void initialising() override {}
    void converting() override {}
};

// Reports the inputs the list did not take, and returns whether it took them all.
bool reportRefusedInputs(const std::vector<std::string>& inputs, const batch::BatchFileList& list) {
    // A single cursor over list.rows() matches an input only when the rows keep the inputs' order.
    // For inputs a.txt, b.doc, a.txt with rows {a.txt}: the first a.txt advances the cursor, b.doc
    // fails the acceptedFileKind check and gets the extension message, and the second a.txt finds
    // the rows used up and is accepted, so it is reported as named twice.
    bool allTaken = true;
    std::size_t next = 0;
    for (const std::string& path : inputs) {
        if (next < list.rows().size() && list.rows()[next].path == path) {
            ++next;
            continue;
        }
        allTaken = false;
        printError(batch::acceptedFileKind(path)
                       ? "skipping " + path + ": it is named twice"
                       : "skipping " + path + ": only .txt, .htm and .html files are converted");
    }
    return allTaken;
}

}  // namespace

int runBatchCommand(const Arguments& arguments) {
    batch::BatchFileSettings settings;
    // Options are resolved first, so a bad configuration or an unavailable script conversion stops
    // the run before a folder is created or a file read.
    if (!resolveTypesetOptions(arguments, settings.options)) return kExitFileError;
    settings.outputFolder = *arguments.outputDir;
    settings.merge = arguments.merge;

    std::string error;
    // The folder must exist before any file is converted; if it cannot be created, nothing is
    // converted.
    if (!batch::ensureOutputFolder(settings.outputFolder, error)) {
        printError("cannot create the folder " + settings.outputFolder + ": " + error);
        return kExitFileError;
    }

    batch::BatchFileList list;
    list.addFiles(arguments.inputPaths);
    // Refused inputs already make the exit status 1, even when every taken file converts.
    bool allConverted = reportRefusedInputs(arguments.inputPaths, list);

    engine::EngineState state;
    // The concurrency is set on the state before the rules are loaded into it, and the run uses
    // that same state for every file.
    state.concurrency = concurrencyOf(arguments);
    if (!loadReplacementRules(arguments, settings.options, state)) return kExitFileError;
    TerminalProgress progress(TerminalProgress::standardErrorIsTerminal());
    QuietSteps steps;
    batch::BatchRun run(state);
    for (const batch::BatchRow& row : list.rows()) {
        // Only read and write failures are reported here; other outcomes count as converted.
        const batch::FileResult result = run.convertFile(row, settings, progress, steps);
        if (result.outcome == batch::FileOutcome::ReadFailed) {
            printError("cannot read " + row.path + ": " + result.error);
            allConverted = false;
        } else if (result.outcome == batch::FileOutcome::WriteFailed) {
            printError("cannot write " + result.outputPath + ": " + result.error);
            allConverted = false;
        }
    }
    // finish() can still fail to write outputs after the loop, for example a merged result, and
    // each lost output names every input whose result it carried.
    for (const batch::LostOutput& lost : run.finish()) {
        printError("cannot write " + lost.outputPath + ": " + lost.error);
        for (const std::string& input : lost.inputPaths)
            printError("the result of " + input + " is lost with it");
        allConverted = false;
    }
    // Rule problems are reported once, after all files, and do not change the exit status.
    reportRuleProblems(arguments, settings.options, state);
    return allConverted ? kExitSuccess : kExitFileError;
}

}  // namespace lumetta::cli
