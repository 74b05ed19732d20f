/*
 * Tests the batch list's filtering and bookkeeping. acceptedFileKind maps a path's final
 * extension, in any letter case, to PlainText or WebPage, and rejects anything else. fileNameOf
 * and folderOf split a path at its last slash. BatchFileList adds only accepted paths it has not
 * seen before, keeps them in the order given and remembers the folder of the last add. It removes
 * rows by index, except rows that are Initialising or Converting. rowStateText supplies the status
 * texts shown for each row.
 */
#include "core/batch/batchfilelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetta::batch {
namespace {

// Only the text after the last dot of the last path component counts: "/books/txt" has no dot, the
// dot in "/books.txt/readme" belongs to a folder, "a." has an empty extension, and "a.b.html" is
// judged by "html".
TEST(AcceptedFileKind, TakesTheThreeExtensionsInAnyCaseAndNothingElse) {
    const struct {
        const char* path;
        std::optional<FileKind> kind;
    } cases[] = {
        {"/books/a.txt", FileKind::PlainText}, {"/books/a.TXT", FileKind::PlainText},
        {"/books/a.Txt", FileKind::PlainText}, {"/books/a.htm", FileKind::WebPage},
        {"/books/a.HTML", FileKind::WebPage},  {"/books/a.b.html", FileKind::WebPage},
        {"/books/a.text", std::nullopt},       {"/books/a.txt.bak", std::nullopt},
        {"/books/txt", std::nullopt},          {"/books.txt/readme", std::nullopt},
        {"/books/a.", std::nullopt},           {"/books/章节.txt", FileKind::PlainText},
    };
    // The path is streamed after each failure so a failing case names itself.
    for (const auto& testCase : cases)
        EXPECT_EQ(acceptedFileKind(testCase.path), testCase.kind) << testCase.path;
}

TEST(PathParts, SplitAtTheLastSlash) {
    // The folder keeps its trailing slash, so folder plus name gives back the whole path; a bare
    // name has an empty folder.
    EXPECT_EQ(fileNameOf("/a/b/第一章.txt"), "第一章.txt");
    EXPECT_EQ(folderOf("/a/b/第一章.txt"), "/a/b/");
    EXPECT_EQ(fileNameOf("a.txt"), "a.txt");
    EXPECT_EQ(folderOf("a.txt"), "");
}

// Collects the rows' paths in list order, so a whole list can be compared in one expectation.
std::vector<std::string> paths(const BatchFileList& list) {
    std::vector<std::string> result;
    for (const BatchRow& row : list.rows()) result.push_back(row.path);
    return result;
}

TEST(BatchFileList, AddsAcceptedPathsOnceEachComparedExactly) {
    BatchFileList list;
    // Six paths give four rows and the return value is the number added. The repeated "/a/b/a.txt"
    // is dropped and ".text" is rejected. "/a/b/A.txt" differs only in letter case and is still
    // added, so paths are compared byte for byte.
    EXPECT_EQ(list.addFiles(
                  {"/a/b/a.txt", "/b/a.txt", "/a/b/A.txt", "/a/b/a.txt", "/a/c.text", "/a/d.HTM"}),
              4u);
    EXPECT_EQ(paths(list),
              (std::vector<std::string>{"/a/b/a.txt", "/b/a.txt", "/a/b/A.txt", "/a/d.HTM"}));
    EXPECT_EQ(list.rows()[3].kind, FileKind::WebPage);
    EXPECT_EQ(list.rows()[0].state, RowState::Waiting);
    // The last paths in the call, "/a/c.text" and "/a/d.HTM", both lie in "/a/".
    EXPECT_EQ(list.lastAddFolder(), "/a/");
    EXPECT_EQ(list.waitingCount(), 4u);
}

// A removed path stays in the seen set, so adding it again adds nothing; only clear() forgets the
// seen paths.
TEST(BatchFileList, ARemovedPathComesBackOnlyAfterClearing) {
    BatchFileList list;
    list.addFiles({"/a/1.txt", "/a/2.txt"});
    EXPECT_EQ(list.removeRows({0}), std::vector<std::size_t>{0});
    EXPECT_EQ(list.addFiles({"/a/1.txt"}), 0u);
    list.clear();
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(list.lastAddFolder(), "/a/");  // clearing keeps the dialog's folder
    EXPECT_EQ(list.addFiles({"/a/1.txt", "/a/2.txt"}), 2u);
}

TEST(BatchFileList, RemovesWaitingAndFinishedRowsButNotOnesBeingWorkedOn) {
    BatchFileList list;
    list.addFiles({"/0.txt", "/1.txt", "/2.txt", "/3.txt", "/4.txt", "/5.txt"});
    list.setState(1, RowState::Initialising);
    list.setState(2, RowState::Converting);
    list.setState(3, RowState::Done);
    list.setState(4, RowState::ReadFailed);
    // Row 1 (Initialising) and row 2 (Converting) stay, the repeated 5 counts once, and 99 is out
    // of range and ignored. The removed indices come back in descending order, so deleting them
    // one at a time never shifts an index still to be deleted.
    EXPECT_EQ(list.removeRows({0, 1, 2, 3, 4, 5, 5, 99}), (std::vector<std::size_t>{5, 4, 3, 0}));
    EXPECT_EQ(paths(list), (std::vector<std::string>{"/1.txt", "/2.txt"}));
}

TEST(RowStateText, GivesTheListsTexts) {
    EXPECT_EQ(rowStateText(RowState::Waiting), "等待");
    EXPECT_EQ(rowStateText(RowState::Initialising), "正在初始化");
    EXPECT_EQ(rowStateText(RowState::Converting), "正在转换...");
    EXPECT_EQ(rowStateText(RowState::Done), "√");
    // The two failure texts are only required to differ, so each failure can be told apart in the
    // list.
    EXPECT_NE(rowStateText(RowState::ReadFailed), rowStateText(RowState::WriteFailed));
}

}  // namespace
}  // namespace lumetta::batch
