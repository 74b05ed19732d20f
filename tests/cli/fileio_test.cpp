/*
 * Tests reading whole files into InputBytes and replacing files through io::writeFileAtomically
 * and io::AtomicFileWriter, each test working in a fresh folder from TemporaryFolderTest. Reads
 * are checked for exact bytes, moved objects, empty files, files that report no size and the
 * reason text on failure. Writes are checked for kept permissions, writing through a link, large
 * texts under several Concurrency settings and failures. After each write, entryCount() is
 * compared with the entries the test made itself, so any temporary file left behind shows up.
 */
#include "cli/fileio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/io/atomicfile.h"
#include "support/temporaryfolder.h"

namespace lumetta::cli {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public testsupport::TemporaryFolderTest {};

TEST_F(FileIoTest, ReadsWholeFilesWithNulsAndStrayBytes) {
    // The explicit length 8 is needed because the literal holds a NUL, where construction from the
    // pointer alone would stop.
    const std::string bytes("\xC4\xE3\x00\x80\xFF\r\n\x81", 8);
    put(path("in.txt"), bytes);
    put(path("empty.txt"), "");
    std::string error;
    InputBytes read;
    ASSERT_TRUE(read.readFile(path("in.txt"), error)) << error;
    EXPECT_EQ(read.view(), bytes);
    // The bytes must travel with the move, and the later read of an empty file must replace all 8
    // bytes rather than keep any of them.
    InputBytes moved = std::move(read);
    EXPECT_EQ(moved.view(), bytes);
    ASSERT_TRUE(moved.readFile(path("empty.txt"), error)) << error;
    EXPECT_EQ(moved.view(), "");
}

TEST_F(FileIoTest, ReadsFilesThatReportNoSize) {
    InputBytes read;
    std::string error;
    // Files under /proc report a size of 0, so a reader that trusted the size would read nothing;
    // finding "Pid:" shows it reads on to end of file.
    ASSERT_TRUE(read.readFile("/proc/self/status", error)) << error;
    EXPECT_NE(read.view().find("Pid:"), std::string_view::npos);
}

TEST_F(FileIoTest, ReadFailuresSayWhy) {
    InputBytes read;
    std::string error;
    EXPECT_FALSE(read.readFile(path("missing.txt"), error));
    // The reason is the bare system message, with no path or prefix, since the comparison is
    // exact.
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(read.readFile(folder().string(), error));
    EXPECT_EQ(error, "Is a directory");
}

TEST_F(FileIoTest, ReplacesAFileKeepingItsPermissionsAndLeavingNoTemporaryFile) {
    const fs::path target = path("out.txt");
    // The old content is longer than "new", so an overwrite that did not truncate would leave a
    // tail and fail the check below.
    put(target, "old content that is longer");
    // This unusual mode lets the check below tell kept permissions apart from whatever mode a
    // fresh file would get.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(io::writeFileAtomically(target, "new", error)) << error;
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entryCount(), 1u);
}

// Megabytes go in pieces side by side, each at its place, also after a first small append:
// with every processor, with one thread and with pieces of any size on three.
TEST_F(FileIoTest, WritesLargeTextsInPiecesEachInItsPlace) {
    // The three extra bytes keep the size from being a whole number of mebibytes.
    std::string large(5 * 1024 * 1024 + 3, '\0');
    // The letters repeat every 23 bytes, so a piece written at a wrong offset only matches by
    // chance when the shift is a multiple of 23.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
    const fs::path target = path("large.txt");
    for (const parallel::Concurrency& concurrency :
         {parallel::Concurrency{}, parallel::Concurrency{1}, parallel::Concurrency::everyLine(3)}) {
        std::string error;
        ASSERT_TRUE(
            io::writeFileAtomically(target, large, error, io::Durability::Written, concurrency))
            << error;
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing two 5 MiB strings.
        EXPECT_TRUE(contents(target) == large) << concurrency.threads << " threads";
        io::AtomicFileWriter writer;
        ASSERT_TRUE(writer.open(target, error, concurrency)) << error;
        // The small "head" makes the large text start at offset 4 rather than 0.
        ASSERT_TRUE(writer.append("head", error)) << error;
        ASSERT_TRUE(writer.append(large, error)) << error;
        ASSERT_TRUE(writer.append("tail", error)) << error;
        // The target holds the data only once commit succeeds after open and the appends.
        ASSERT_TRUE(writer.commit(error)) << error;
        EXPECT_TRUE(contents(target) == "head" + large + "tail")
            << concurrency.threads << " threads";
        EXPECT_EQ(entryCount(), 1u);
    }
}

TEST_F(FileIoTest, WritesThroughASymbolicLink) {
    put(path("real.txt"), "old");
    // The relative link target resolves against the link's own folder, so it points at real.txt.
    fs::create_symlink("real.txt", path("link.txt"));
    std::string error;
    ASSERT_TRUE(io::writeFileAtomically(path("link.txt"), "new", error)) << error;
    // The link stays a link, so the new content went to the file it points to and did not replace
    // the link with a plain file.
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(contents(path("real.txt")), "new");
}

TEST_F(FileIoTest, WriteFailuresSayWhyAndLeaveNothingBehind) {
    const struct {
        std::string target;
        std::string reason;
    } cases[] = {
        {path("missing-folder/out.txt"), "No such file or directory"},
        {path("sub"), "Is a directory"},
    };
    // The folder is made before the loop so that writing to "sub" fails as a directory and not as
    // a missing path.
    fs::create_directory(path("sub"));
    for (const auto& testCase : cases) {
        std::string error;
        EXPECT_FALSE(io::writeFileAtomically(testCase.target, "text", error)) << testCase.target;
        EXPECT_EQ(error, testCase.reason) << testCase.target;
    }
    EXPECT_EQ(entryCount(), 1u);  // only "sub"
}

}  // namespace
}  // namespace lumetta::cli
