#pragma once
// One batch run: every file read, reduced to text when it is a web page, typeset in batch
// mode and written into the output folder, one output per file or all merged into one.
// The window and the command line drive it file by file, so that the folder, the merge
// switch and the options can change between files.

#include <cstddef>
#include <string>
#include <vector>

#include "core/batch/batchfilelist.h"
#include "core/engine/enginestate.h"
#include "core/engine/typesetoptions.h"
#include "core/engine/typesetprogress.h"
#include "core/io/atomicfile.h"
#include "core/text/codec.h"

namespace lumetta::batch {

// What applies to the next file; read afresh for every file.
struct BatchFileSettings {
    std::string outputFolder;
    bool merge = false;
    engine::TypesetOptions options;
};

// The steps of one file, for the labels, bars and rows that show them.
class BatchFileObserver {
public:
    virtual ~BatchFileObserver() = default;
    virtual void fileRead(std::size_t byteCount) = 0;  // also for an empty or unreadable file
    virtual void initialising() = 0;  // the file has content: its conversion begins
    virtual void converting() = 0;    // a web page has become text; the engine starts
};

enum class FileOutcome {
    Converted,
    Empty,        // nothing to convert, no output
    ReadFailed,   // no output
    WriteFailed,  // the result is lost; an earlier merged result is not
};

struct FileResult {
    FileOutcome outcome = FileOutcome::Empty;
    std::string outputPath;  // where the result went (or was to go)
    std::string error;       // why, for the two failures
};

// A merged output that could not be put in place: the results of `inputPaths` went into it
// and are lost with it.
struct LostOutput {
    std::string outputPath;
    std::string error;
    std::vector<std::string> inputPaths;  // in the order they were converted
};

// The state of a row once its file has been through convertFile.
RowState finalRowState(FileOutcome outcome);

class BatchRun {
public:
    // The run uses the engine's quote pairing as it finds it and leaves it as it goes on.
    explicit BatchRun(engine::EngineState& state) : m_state(state) {}

    // Converts the file of `row`. Every output goes through a temporary file renamed into
    // place, so an input that its own output replaces has been read whole before, and a
    // failure never leaves a half-written output. With merging, the results go into one
    // output named after the first file converted, in the encoding and line ends of that file,
    // until the merge switch is found off; the output is put in place then or by finish().
    FileResult convertFile(const BatchRow& row, const BatchFileSettings& settings,
                           engine::TypesetProgress& progress, BatchFileObserver& observer);

    // Puts a merged output in place. Returns the merged outputs that could not be put in
    // place during the run; empty when all went well.
    std::vector<LostOutput> finish();

private:
    bool openOutput(const std::string& path, const text::TextFormat& format, std::string& error);
    void closeOutput();

    engine::EngineState& m_state;
    io::AtomicFileWriter m_output;
    std::string m_outputPath;
    text::TextFormat m_outputFormat;
    std::vector<std::string> m_mergedInputs;  // the files whose results the output holds
    std::vector<LostOutput> m_lostOutputs;
};

}  // namespace lumetta::batch
