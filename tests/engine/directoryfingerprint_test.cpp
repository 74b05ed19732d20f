/*
 * Tests fingerprintDirectory, which returns an optional value for a folder. A fresh temporary
 * folder holds two files. The value must stay equal for the same contents and names, and must
 * differ after a byte change, a rename or an added empty file. A missing folder gives nullopt.
 */
#include "core/engine/directoryfingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lumetta::engine {
namespace {

class DirectoryFingerprintTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder name uses the run's random seed, and any folder left with that name is
        // removed first.
        m_folder = std::filesystem::temp_directory_path() /
                   ("lumetta-fingerprint-" +
                    std::to_string(testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        write("s2t.json", "{}");
        // A later write changes only the last byte of this file, keeping its size, so the value
        // must depend on the contents and not only on the length.
        write("STPhrases.ocd2", std::string(100000, 'p'));
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void write(const std::string& name, const std::string& bytes) {
        // The temporary ofstream closes at the end of the statement, so the file is complete
        // before the next fingerprint is taken.
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }

    std::filesystem::path m_folder;
};

// Any change to what the files hold or are called shows; the same files give the same value.
TEST_F(DirectoryFingerprintTest, ChangesWithEveryFileAndOnlyThen) {
    const auto original = fingerprintDirectory(m_folder);
    ASSERT_TRUE(original.has_value());
    EXPECT_EQ(fingerprintDirectory(m_folder), original);

    write("STPhrases.ocd2", std::string(99999, 'p') + 'q');
    EXPECT_NE(fingerprintDirectory(m_folder), original);
    write("STPhrases.ocd2", std::string(100000, 'p'));
    EXPECT_EQ(fingerprintDirectory(m_folder), original);

    std::filesystem::rename(m_folder / "s2t.json", m_folder / "s2tw.json");
    EXPECT_NE(fingerprintDirectory(m_folder), original);
    std::filesystem::rename(m_folder / "s2tw.json", m_folder / "s2t.json");

    // An added file changes the value even when it is empty.
    write("TWPhrases.ocd2", "");
    EXPECT_NE(fingerprintDirectory(m_folder), original);
}

TEST_F(DirectoryFingerprintTest, AMissingDirectoryHasNone) {
    EXPECT_EQ(fingerprintDirectory(m_folder / "missing"), std::nullopt);
}

}  // namespace
}  // namespace lumetta::engine
