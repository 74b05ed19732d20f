/*
 * Converts one batch row per call: reads the file, decodes it, reduces a web page to text,
 * typesets it with the run's shared engine state and appends the encoded result to an open output.
 * Without merging, each file gets its own output, which is committed at once. With merging,
 * successive files append to the one output that the first of them opened, in that first file's
 * format. That output is committed only by closeOutput, called from the next unmerged file or from
 * finish, and a failed commit there is kept as a lost output with the inputs merged into it.
 */
#include "core/batch/batchrun.h"

#include <utility>

#include "core/batch/htmltotext.h"
#include "core/batch/outputfolder.h"
#include "core/engine/typeset.h"
#include "core/io/readfile.h"
#include "core/text/codec.h"

namespace lumetta::batch {

RowState finalRowState(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Converted:
        case FileOutcome::Empty:
            return RowState::Done;
        case FileOutcome::ReadFailed:
            return RowState::ReadFailed;
        case FileOutcome::WriteFailed:
            return RowState::WriteFailed;
    }
    return RowState::Done;
}

FileResult BatchRun::convertFile(const BatchRow& row, const BatchFileSettings& settings,
                                 engine::TypesetProgress& progress, BatchFileObserver& observer) {
    FileResult result;
    std::string raw;
    if (!io::readWholeFile(row.path, raw, result.error)) {
        // The observer hears of the read even when it fails, with a size of 0.
        observer.fileRead(0);
        result.outcome = FileOutcome::ReadFailed;
        return result;
    }
    observer.fileRead(raw.size());
    // An empty file returns here, before any output is opened, so it creates no output file.
    if (raw.empty()) return result;

    observer.initialising();
    const bool webPage = row.kind == FileKind::WebPage;
    const text::TextFormat inputFormat = text::detectFormat(raw, webPage, m_state.concurrency);
    // Most GBK files are the engine's text as they stand: read, they need no copy.
    std::string input =
        webPage ? decodeInput(raw, inputFormat, /*webPage=*/true, m_state.concurrency)
                : text::decodeOwnedText(std::move(raw), inputFormat, m_state.concurrency);
    // Swapping with an empty string frees whatever buffer `raw` still holds: for a web page that
    // is the whole file.
    std::string().swap(raw);
    if (webPage) input = htmlToText(input);
    observer.converting();

    // When not merging, an output left open by earlier merged rows is committed first, so this row
    // starts its own output.
    if (!settings.merge) closeOutput();
    // In merge mode only the first file opens the output; later files append to it and are encoded
    // in m_outputFormat, the first file's format, not their own.
    if (!m_output.isOpen()) {
        result.outputPath = outputPathFor(settings.outputFolder, row.path);
        if (!openOutput(result.outputPath, inputFormat, result.error)) {
            result.outcome = FileOutcome::WriteFailed;
            return result;
        }
    }
    // In merge mode this is the merged output's path, not one derived from this row.
    result.outputPath = m_outputPath;

    std::string typeset =
        engine::typesetText(input, settings.options, m_state, progress, /*batchMode=*/true);
    std::string().swap(input);
    result.outcome = m_output.append(text::encodeOwnedText(std::move(typeset), m_outputFormat,
                                                           m_state.concurrency),
                                     result.error)
                         ? FileOutcome::Converted
                         : FileOutcome::WriteFailed;

    if (settings.merge) {
        if (result.outcome == FileOutcome::Converted) m_mergedInputs.push_back(row.path);
    } else {
        // A result that could not be written whole is not put in place at all.
        if (result.outcome == FileOutcome::Converted && !m_output.commit(result.error))
            result.outcome = FileOutcome::WriteFailed;
        // Each unmerged row ends with its output abandoned and m_outputPath cleared, whether or
        // not the commit was tried or succeeded.
        m_output.abandon();
        m_outputPath.clear();
    }
    return result;
}

std::vector<LostOutput> BatchRun::finish() {
    closeOutput();
    // Returns the lost outputs and leaves the list empty, so a later run does not report them
    // again.
    return std::exchange(m_lostOutputs, {});
}

bool BatchRun::openOutput(const std::string& path, const text::TextFormat& format,
                          std::string& error) {
    if (!m_output.open(path, error)) return false;
    m_outputPath = path;
    m_outputFormat = format;
    return true;
}

void BatchRun::closeOutput() {
    std::string error;
    // The merged inputs are moved into the record; clearing them below then leaves the list empty
    // whatever state the move left it in.
    if (m_output.isOpen() && !m_output.commit(error))
        m_lostOutputs.push_back({m_outputPath, error, std::move(m_mergedInputs)});
    m_mergedInputs.clear();
    m_outputPath.clear();
}

}  // namespace lumetta::batch
