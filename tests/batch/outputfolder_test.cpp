/*
 * Checks ensureOutputFolder, which creates a folder and any missing parents or fails with a
 * reason, and outputPathFor, which joins a folder with the input's name up to its last dot plus
 * ".txt".
 */
#include "core/batch/outputfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temporaryfolder.h"

namespace lumetta::batch {
namespace {

namespace fs = std::filesystem;

using EnsureOutputFolderTest = testsupport::TemporaryFolderTest;

TEST_F(EnsureOutputFolderTest, CreatesEveryMissingParent) {
    // The repeated "out/a/b" shows an existing folder succeeds, and a trailing slash or non-ASCII
    // names are accepted.
    for (const char* relative : {"out/a/b", "out/c/d/", "out/a/b", "输出/第一批"}) {
        const fs::path folder = path(relative);
        std::string error;
        EXPECT_TRUE(ensureOutputFolder(folder.string(), error)) << relative << ": " << error;
        EXPECT_TRUE(fs::is_directory(folder)) << relative;
    }
}

// A file where the folder should be, or a path below a file, fails with a reason; an empty path
// fails as well.
TEST_F(EnsureOutputFolderTest, SaysWhyWhenTheFolderCannotBeThere) {
    put("file", "x");
    std::string error;
    EXPECT_FALSE(ensureOutputFolder(path("file").string(), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(ensureOutputFolder(path("file/below").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ensureOutputFolder("", error));
}

// The folder is joined with exactly one slash whether or not it ends in one. An empty folder gives
// the bare name, and the extension always becomes lower-case ".txt".
TEST(OutputPathFor, KeepsTheNameUpToItsLastDotAndEndsInTxt) {
    const struct {
        const char* folder;
        const char* input;
        const char* output;
    } cases[] = {
        {"/out", "/in/a.html", "/out/a.txt"},
        {"/out/", "/in/a.txt", "/out/a.txt"},
        {"/out", "/in/a.b.HTM", "/out/a.b.txt"},
        {"/out", "/in/第一章.Txt", "/out/第一章.txt"},
        {"/", "/in/a.htm", "/a.txt"},
        {"out", "a.htm", "out/a.txt"},
        {"", "/in/a.htm", "a.txt"},
    };
    // Folder and input are streamed so a failing case names itself.
    for (const auto& testCase : cases)
        EXPECT_EQ(outputPathFor(testCase.folder, testCase.input), testCase.output)
            << testCase.folder << " " << testCase.input;
}

}  // namespace
}  // namespace lumetta::batch
