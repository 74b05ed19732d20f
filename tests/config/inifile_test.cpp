/*
 * Tests IniFile, which keeps a config file's lines and answers lookups by section and key. Names
 * match without regard to ASCII letter case, keys and values are trimmed of surrounding spaces,
 * and a value is everything after the first '='. setValue rewrites a matching line in place, or
 * inserts after the section's last key, or appends a new section at the end, and bytes() always
 * ends lines with CRLF. The disk tests check that save goes through a temporary file it does not
 * leave behind, keeps permissions, and that loading a missing file gives an empty file.
 */
#include "core/config/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temporaryfolder.h"

namespace lumetta::config {
namespace {

namespace fs = std::filesystem;

// The sample holds a comment, spaces around a key and value, blank lines, an empty value and an
// '=' inside a value, and it must round-trip byte for byte.
const std::string kSample =
    "; comment\r\n"
    "[first]\r\n"
    "a=1\r\n"
    "  Spaced Key  =  value with spaces  \r\n"
    "\r\n"
    "[doradevozi]\r\n"
    "\xD7\xD6\xCC\xE5=\xCB\xCE\xCC\xE5\r\n"  // 字体=宋体
    "empty=\r\n"
    "eq=a=b\r\n"
    "\r\n"
    "[last]\r\n"
    "z=26\r\n";

TEST(IniFile, ReadsValuesByCaseInsensitiveNames) {
    const IniFile file = IniFile::fromBytes(kSample);
    struct Case {
        std::string section, key;
        std::optional<std::string> expected;
    } cases[] = {
        {"first", "a", "1"},
        {"FIRST", "A", "1"},
        {"first", "spaced key", "value with spaces"},
        {"doradevozi", "\xD7\xD6\xCC\xE5", "\xCB\xCE\xCC\xE5"},
        {"doradevozi", "empty", ""},
        {"doradevozi", "eq", "a=b"},        // the value starts after the first '='
        {"doradevozi", "a", std::nullopt},  // keys belong to their section
        {"missing", "a", std::nullopt},
        {"last", "missing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
    // The three-argument form returns the fallback only when the key is absent.
    EXPECT_EQ(file.value("missing", "a", "default"), "default");
    EXPECT_EQ(file.value("first", "a", "default"), "1");
}

TEST(IniFile, OnlyTheFirstSectionOfANameCounts) {
    // A second section of the same name, in any letter case, is neither read nor written.
    IniFile file = IniFile::fromBytes("[s]\r\na=1\r\n[t]\r\nb=2\r\n[S]\r\na=3\r\nc=4\r\n");
    EXPECT_EQ(file.value("s", "a"), "1");
    EXPECT_EQ(file.value("s", "c"), std::nullopt);
    EXPECT_EQ(file.value("t", "b"), "2");
    file.setValue("s", "c", "5");
    // c=5 goes into the first [s], even though the later [S] already has c=4.
    EXPECT_EQ(file.bytes(), "[s]\r\na=1\r\nc=5\r\n[t]\r\nb=2\r\n[S]\r\na=3\r\nc=4\r\n");
    EXPECT_EQ(file.value("s", "c"), "5");
}

TEST(IniFile, FoldsOnlyAsciiLettersInNames) {
    // D5 66 and D5 46 are two Chinese characters whose trail bytes are "f" and "F".
    const IniFile file = IniFile::fromBytes("[s]\r\n\xD5\x66=lower\r\n");
    EXPECT_EQ(file.value("s", "\xD5\x66"), "lower");
    // Only ASCII letters are folded, so a trail byte of 0x66 is not matched with 0x46 and the two
    // characters stay distinct.
    EXPECT_EQ(file.value("s", "\xD5\x46"), std::nullopt);
}

TEST(IniFile, AcceptsLfLineEndsAndWritesCrLf) {
    // The last line has no line end and is still read.
    const IniFile file = IniFile::fromBytes("[s]\nk=v\nlast=x");
    EXPECT_EQ(file.value("s", "k"), "v");
    EXPECT_EQ(file.value("s", "last"), "x");
    // Every line is written with CRLF, including the last, which had none.
    EXPECT_EQ(file.bytes(), "[s]\r\nk=v\r\nlast=x\r\n");
    EXPECT_EQ(IniFile::fromBytes(kSample).bytes(), kSample);
    // Empty input gives empty output, with no line end added.
    EXPECT_EQ(IniFile::fromBytes("").bytes(), "");
}

TEST(IniFile, ReplacesValuesInPlace) {
    IniFile file = IniFile::fromBytes(kSample);
    file.setValue("First", "SPACED KEY", "new");
    file.setValue("doradevozi", "\xD7\xD6\xCC\xE5", "x");
    std::string expected = kSample;
    // 36 is the length of the old line; the rewritten line drops the spaces but keeps the key
    // spelled as it was in the file, not as it was looked up.
    expected.replace(expected.find("  Spaced Key  =  value with spaces  "), 36, "Spaced Key=new");
    // 5 covers the '=' and the four value bytes, while the key bytes stay as they were.
    expected.replace(expected.find("=\xCB\xCE\xCC\xE5"), 5, "=x");
    EXPECT_EQ(file.bytes(), expected);
}

TEST(IniFile, AppendsNewKeysAfterTheLastKeyOfTheirSection) {
    IniFile file = IniFile::fromBytes("[a]\r\nk=1\r\n\r\n[b]\r\n[c]\r\nx=0\r\n");
    file.setValue("a", "second", "2");
    file.setValue("a", "third", "3");
    file.setValue("b", "only", "b");
    file.setValue("new", "n1", "1");
    file.setValue("new", "n2", "2");
    // New keys go right after k=1 and before the blank line, "only" goes directly under the empty
    // [b], and the new section is added at the end with its keys in order.
    EXPECT_EQ(file.bytes(),
              "[a]\r\nk=1\r\nsecond=2\r\nthird=3\r\n\r\n[b]\r\nonly=b\r\n[c]\r\nx=0\r\n"
              "[new]\r\nn1=1\r\nn2=2\r\n");

    IniFile empty;
    empty.setValue("s", "k", "v");
    // An empty file gets the section header first and then the key.
    EXPECT_EQ(empty.bytes(), "[s]\r\nk=v\r\n");
}

class IniFileOnDisk : public testsupport::TemporaryFolderTest {};

TEST_F(IniFileOnDisk, SavesAndLoadsTheSameBytes) {
    const std::string path = (folder() / "config.ini").string();
    IniFile file = IniFile::fromBytes(kSample);
    std::string error;
    ASSERT_TRUE(file.save(path, &error)) << error;
    EXPECT_EQ(contents(path), kSample);
    EXPECT_EQ(entryCount(), 1u);  // no temporary file left behind

    IniFile loaded;
    ASSERT_TRUE(IniFile::load(path, loaded, &error)) << error;
    EXPECT_EQ(loaded.bytes(), kSample);

    // Saving again replaces the file and keeps its permissions.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    loaded.setValue("last", "z", "0");
    ASSERT_TRUE(loaded.save(path, &error)) << error;
    EXPECT_EQ(IniFile::fromBytes(contents(path)).value("last", "z"), "0");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // 07777 masks out the file-type bits, leaving the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(IniFileOnDisk, LoadingAMissingFileGivesAnEmptyFile) {
    IniFile file = IniFile::fromBytes("[s]\r\nk=v\r\n");
    std::string error;
    // Loading succeeds and also drops the content that was held before.
    EXPECT_TRUE(IniFile::load(path("absent.ini").string(), file, &error));
    EXPECT_EQ(file.bytes(), "");
    EXPECT_EQ(file.value("s", "k"), std::nullopt);
}

TEST_F(IniFileOnDisk, LoadingSomethingUnreadableFailsWithAReason) {
    IniFile file;
    std::string error;
    EXPECT_FALSE(IniFile::load(folder().string(), file, &error));  // a folder
    EXPECT_FALSE(error.empty());
}

TEST_F(IniFileOnDisk, FailedSavesLeaveNothingBehind) {
    const IniFile file = IniFile::fromBytes("[s]\r\nk=v\r\n");
    std::string error;
    EXPECT_FALSE(file.save(path("missing/config.ini").string(), &error));
    EXPECT_FALSE(error.empty());
    // The failed save leaves the temporary folder empty.
    EXPECT_EQ(entryCount(), 0u);

    // The rename fails when a folder has the file's name: the folder stays, the temporary
    // file goes.
    const fs::path occupied = path("config.ini");
    fs::create_directory(occupied);
    error.clear();
    EXPECT_FALSE(file.save(occupied.string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(occupied));
    // Only the folder in the way remains.
    EXPECT_EQ(entryCount(), 1u);
}

}  // namespace
}  // namespace lumetta::config
