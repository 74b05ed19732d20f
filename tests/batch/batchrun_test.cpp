/*
 * Runs BatchRun::convertFile end to end over a temporary folder. Each row is read, decoded, and,
 * for web pages, reduced to text. It is then typeset with engine state that carries over from file
 * to file, and written to the output folder as "name.txt" in the input's own encoding and line
 * ends. With merge on, every converted file is appended to the first converted file's output,
 * which is put in place only by finish() or by a later file with merge off. finish() reports
 * merged outputs that could not be put in place. The observer hears fileRead, then initialising,
 * then converting for each file.
 */
#include "core/batch/batchrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/batch/htmltotext.h"
#include "core/engine/typeset.h"
#include "core/text/codec.h"
#include "support/temporaryfolder.h"

namespace lumetta::batch {
namespace {

namespace fs = std::filesystem;

// Records the steps a file went through, in order.
class StepRecorder : public BatchFileObserver {
public:
    // byteCount is the number of bytes read; a failed or empty read reports 0.
    void fileRead(std::size_t byteCount) override {
        steps += "read" + std::to_string(byteCount) + " ";
    }
    void initialising() override { steps += "init "; }
    void converting() override { steps += "convert "; }
    // Steps accumulate across every file of the run, each followed by a space.
    std::string steps;
};

// GBK text with CR LF, a UTF-8 text with LF, and a GBK web page.
const std::string kGbkText = text::utf8ToGb18030("第一行文字\r\n  第二行\"引号\"\r\n");
// LF-only UTF-8, so the output must keep LF where the GBK file keeps CR LF.
const std::string kUtf8Text = "天地玄黄\n宇宙洪荒。\n";
// The style block must vanish with its content, and both the p and div text must survive.
const std::string kGbkPage = text::utf8ToGb18030(
    "<html><head><meta charset=\"gbk\"><style>p{}</style></head>"
    "<body><p>日月盈昃</p><div>辰宿列张</div></body></html>");

class BatchRunTest : public testsupport::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        // A fatal failure in the base setup leaves no root folder, so creating "in" and "out" is
        // skipped.
        if (HasFatalFailure()) return;
        fs::create_directory(path("in"));
        fs::create_directory(path("out"));
        m_settings.outputFolder = path("out").string();
        m_settings.options = engine::defaultOptions();
    }

    // The file is written under "in/" first, and acceptedFileKind is dereferenced, so the name
    // must carry an accepted extension.
    BatchRow row(const std::string& name, const std::string& bytes) {
        const std::string full = put("in/" + name, bytes).string();
        return {full, *acceptedFileKind(full), RowState::Waiting};
    }

    // Every conversion shares one run, one progress sink and one recorder, so state carries from
    // call to call.
    FileResult convert(const BatchRow& row) {
        return m_run.convertFile(row, m_settings, m_progress, m_steps);
    }

    // What the engine makes of `engineText` after everything typeset before, on its own state.
    std::string typesetAsTheRunDoes(const std::string& engineText) {
        // m_reference advances with each call, so tests must call this in the same order as their
        // conversions for the expected text to match.
        return engine::typesetText(engineText, m_settings.options, m_reference, m_progress, true);
    }

    // m_state feeds the run and m_reference feeds the expected values; both start default-built,
    // so they stay in step.
    engine::EngineState m_state;
    engine::EngineState m_reference;
    engine::SilentProgress m_progress;
    StepRecorder m_steps;
    BatchFileSettings m_settings;
    // Declared after m_state, so m_run is constructed after the state it is given.
    BatchRun m_run{m_state};
};

TEST_F(BatchRunTest, EachFileGetsItsOwnOutputInItsOwnEncodingAndLineEnds) {
    const BatchRow rows[] = {row("a.txt", kGbkText), row("b.txt", kUtf8Text),
                             row("c.html", kGbkPage)};
    // An empty list from finish() means every output was put in place.
    for (const BatchRow& each : rows) EXPECT_EQ(convert(each).outcome, FileOutcome::Converted);
    EXPECT_TRUE(m_run.finish().empty());

    // The third field picks CR LF, matching each input's own line ends.
    const text::TextFormat gbk{text::Encoding::Gb18030, false, true};
    const text::TextFormat utf8Lf{text::Encoding::Utf8, false, false};
    // The GBK bytes go to the engine unchanged, while the UTF-8 input goes through decodeText
    // first and is encoded back the same way.
    EXPECT_EQ(contents("out/a.txt"), text::encodeText(typesetAsTheRunDoes(kGbkText), gbk));
    EXPECT_EQ(contents("out/b.txt"),
              text::encodeText(typesetAsTheRunDoes(text::decodeText(kUtf8Text, utf8Lf)), utf8Lf));
    const std::string page = contents("out/c.txt");
    // The page's output takes the name "c.txt" and is written as GBK with CR LF.
    EXPECT_EQ(page, text::encodeText(typesetAsTheRunDoes(htmlToText(kGbkPage)), gbk));
    EXPECT_NE(page.find(text::utf8ToGb18030("辰宿列张")), std::string::npos);
    EXPECT_EQ(page.find('<'), std::string::npos);
    // Each file reports its byte count, then init, then convert, with no file overlapping the
    // next.
    EXPECT_EQ(m_steps.steps, "read" + std::to_string(kGbkText.size()) + " init convert read" +
                                 std::to_string(kUtf8Text.size()) + " init convert read" +
                                 std::to_string(kGbkPage.size()) + " init convert ");
}

// htmlToText alone drops only the LF of a CR LF and leaves the CR. The run must drop whole line
// ends for both variants.
TEST_F(BatchRunTest, APagesSourceLineEndsLeaveNoStrayCarriageReturn) {
    const std::string source =
        "<html>\n<body>\n<p>日月\n盈昃</p>\n<div>辰宿</div>\n</body>\n</html>\n";
    std::string crLfSource;
    // Builds the CR LF copy of the same page.
    for (const char c : source) crLfSource += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const auto& [name, page] : {std::pair{std::string("lf.html"), source},
                                     std::pair{std::string("crlf.htm"), crLfSource}}) {
        EXPECT_EQ(convert(row(name, page)).outcome, FileOutcome::Converted);
        // The output name is the name up to its dot plus ".txt".
        const std::string text =
            contents(std::string("out/") + name.substr(0, name.find('.')) + ".txt");
        EXPECT_NE(text.find("日月盈昃"), std::string::npos) << name << ": " << text;
        // Every CR left in the output must start a CR LF pair.
        for (std::size_t at = text.find('\r'); at != std::string::npos;
             at = text.find('\r', at + 1))
            EXPECT_EQ(text[at + 1], '\n') << name << ": a stray CR at " << at << " in " << text;
    }
}

// The empty file starts no merged output. 1.txt is the first converted file, so it gives the name
// and the UTF-8 LF format, and the GBK text and the page are appended re-encoded to match.
TEST_F(BatchRunTest, MergingAppendsInOrderIntoTheFirstConvertedFilesNameAndFormat) {
    m_settings.merge = true;
    const BatchRow empty = row("0.txt", "");
    const BatchRow first = row("1.txt", kUtf8Text);
    const BatchRow second = row("2.txt", kGbkText);
    const BatchRow third = row("3.htm", kGbkPage);
    // An empty input reports Empty and takes no part in the merge.
    EXPECT_EQ(convert(empty).outcome, FileOutcome::Empty);
    for (const BatchRow* each : {&first, &second, &third}) {
        const FileResult result = convert(*each);
        EXPECT_EQ(result.outcome, FileOutcome::Converted);
        // Every merged file reports the one shared output path.
        EXPECT_EQ(result.outputPath, path("out/1.txt").string());
    }
    // Until finish(), the merged text exists only as a temporary.
    EXPECT_FALSE(fs::exists(path("out/1.txt"))) << "put in place only at the end";
    EXPECT_TRUE(m_run.finish().empty());

    const text::TextFormat utf8Lf{text::Encoding::Utf8, false, false};
    std::string expected = typesetAsTheRunDoes(text::decodeText(kUtf8Text, utf8Lf));
    expected += typesetAsTheRunDoes(kGbkText);
    expected += typesetAsTheRunDoes(htmlToText(kGbkPage));
    EXPECT_EQ(contents("out/1.txt"), text::encodeText(expected, utf8Lf));
    EXPECT_EQ(entryCount(), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("out")), {}), 1) << "no temporary left";
}

// A folder is created at the merged output's final name, so putting the merged file in place must
// fail.
TEST_F(BatchRunTest, AMergedOutputThatCannotBePutInPlaceNamesTheFilesItHeld) {
    m_settings.merge = true;
    const BatchRow first = row("1.txt", kGbkText);
    const BatchRow second = row("2.txt", kUtf8Text);
    EXPECT_EQ(convert(first).outcome, FileOutcome::Converted);
    // The merged output's name is taken by a folder while the run goes on.
    fs::create_directory(path("out/1.txt"));
    EXPECT_EQ(convert(second).outcome, FileOutcome::Converted);
    // The empty file converts to nothing and must not be listed among the lost output's inputs.
    convert(row("3.txt", ""));  // empty: nothing of it goes in
    m_settings.merge = false;   // the merged output is put in place before this file
    EXPECT_EQ(convert(row("4.txt", kGbkText)).outcome, FileOutcome::Converted);

    // The loss names the output, gives a reason, and lists only the files whose text went into it.
    const std::vector<LostOutput> lost = m_run.finish();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].outputPath, path("out/1.txt").string());
    EXPECT_FALSE(lost[0].error.empty());
    EXPECT_EQ(lost[0].inputPaths, (std::vector<std::string>{first.path, second.path}));
    EXPECT_TRUE(fs::exists(path("out/4.txt")));
    // "out" holds just the blocking folder and 4.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("out")), {}), 2) << "no temporary left";
    // A loss is reported once; a second finish() has nothing left to report.
    EXPECT_TRUE(m_run.finish().empty()) << "told once";
}

// 2.txt is appended to 1.txt, so it gets no file of its own. Turning merge off puts 1.txt in
// place, and 3.txt is written alone, which makes 1.txt larger, holding two copies.
TEST_F(BatchRunTest, MergingSwitchedOffPutsTheMergedOutputInPlaceAndGoesOnAlone) {
    m_settings.merge = true;
    convert(row("1.txt", kGbkText));
    convert(row("2.txt", kGbkText));
    m_settings.merge = false;
    convert(row("3.txt", kGbkText));
    EXPECT_TRUE(m_run.finish().empty());
    EXPECT_TRUE(fs::exists(path("out/1.txt")));
    EXPECT_FALSE(fs::exists(path("out/2.txt")));
    EXPECT_TRUE(fs::exists(path("out/3.txt")));
    EXPECT_GT(contents("out/1.txt").size(), contents("out/3.txt").size());
}

// Empty, folder and missing inputs each report read0 and never reach init or convert. None of them
// writes anything to "out".
TEST_F(BatchRunTest, EmptyAndUnreadableFilesGiveNoOutput) {
    EXPECT_EQ(convert(row("empty.txt", "")).outcome, FileOutcome::Empty);
    fs::create_directory(path("in/folder.txt"));
    // Built directly, since row() would write a file where a folder or a missing file is wanted.
    const FileResult folder = convert({path("in/folder.txt").string(), FileKind::PlainText});
    EXPECT_EQ(folder.outcome, FileOutcome::ReadFailed);
    EXPECT_FALSE(folder.error.empty());
    EXPECT_EQ(convert({path("in/missing.txt").string(), FileKind::PlainText}).outcome,
              FileOutcome::ReadFailed);
    EXPECT_TRUE(m_run.finish().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(path("out")), {}), 0);
    EXPECT_EQ(m_steps.steps, "read0 read0 read0 ");
    // Empty counts as done, while a read failure keeps its own row state.
    EXPECT_EQ(finalRowState(FileOutcome::Empty), RowState::Done);
    EXPECT_EQ(finalRowState(FileOutcome::ReadFailed), RowState::ReadFailed);
}

TEST_F(BatchRunTest, AnOutputThatCannotBeWrittenIsToldAndTheRunGoesOn) {
    // A folder at the output's name makes the write fail with that path and a reason, and the next
    // file still converts.
    fs::create_directory(path("out/a.txt"));  // the output's name is taken by a folder
    const FileResult blocked = convert(row("a.txt", kGbkText));
    EXPECT_EQ(blocked.outcome, FileOutcome::WriteFailed);
    EXPECT_EQ(blocked.outputPath, path("out/a.txt").string());
    EXPECT_FALSE(blocked.error.empty());
    EXPECT_EQ(finalRowState(blocked.outcome), RowState::WriteFailed);
    EXPECT_EQ(convert(row("b.txt", kGbkText)).outcome, FileOutcome::Converted);

    // convertFile does not create a missing output folder; the write fails instead.
    m_settings.outputFolder = path("nowhere").string();  // never created
    EXPECT_EQ(convert(row("c.txt", kGbkText)).outcome, FileOutcome::WriteFailed);
    EXPECT_TRUE(m_run.finish().empty());
    EXPECT_TRUE(fs::exists(path("out/b.txt")));
}

// With the output folder equal to the input folder, a.txt is read before its result replaces it.
TEST_F(BatchRunTest, AnInputInTheOutputFolderIsReplacedByItsOwnResult) {
    m_settings.outputFolder = path("in").string();
    const BatchRow same = row("a.txt", kGbkText);
    EXPECT_EQ(convert(same).outcome, FileOutcome::Converted);
    EXPECT_EQ(contents("in/a.txt"), text::encodeText(typesetAsTheRunDoes(kGbkText),
                                                     {text::Encoding::Gb18030, false, true}));
}

// The merged output in/a.txt is not in place until finish(), so the later input a.txt is read with
// its own UTF-8 bytes. Its text is appended in the first file's GBK CR LF format.
TEST_F(BatchRunTest, ALaterInputNamedLikeTheMergedOutputIsReadAsItWas) {
    m_settings.merge = true;
    m_settings.outputFolder = path("in").string();
    convert(row("a.html", kGbkPage));                // the merged output will be in/a.txt
    const BatchRow later = row("a.txt", kUtf8Text);  // an input of that very name
    convert(later);
    EXPECT_TRUE(m_run.finish().empty());
    std::string expected = typesetAsTheRunDoes(htmlToText(kGbkPage));
    expected +=
        typesetAsTheRunDoes(text::decodeText(kUtf8Text, {text::Encoding::Utf8, false, false}));
    EXPECT_EQ(contents("in/a.txt"),
              text::encodeText(expected, {text::Encoding::Gb18030, false, true}));
}

// Quote pairing lives in the shared engine state, so the quote opened in 1.txt is closed by the
// quote in 2.txt.
TEST_F(BatchRunTest, QuotePairingRunsOnAcrossFiles) {
    m_settings.options.fixQuotes = true;
    const std::string open = text::utf8ToGb18030("他说\"你好\r\n");
    const std::string close = text::utf8ToGb18030("再见\"\r\n");
    convert(row("1.txt", open));
    convert(row("2.txt", close));
    m_run.finish();
    EXPECT_NE(contents("out/2.txt").find(text::utf8ToGb18030("”")), std::string::npos)
        << "the second file closes the quote the first one opened";
}

}  // namespace
}  // namespace lumetta::batch
