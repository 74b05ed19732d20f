#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lumetta::testsupport {

// A fixture for tests that work on real files: every test gets a fresh, empty folder under the
// temporary directory, removed with all it holds after the test. Paths given to put() and
// contents() are taken inside that folder when relative; absolute paths are used as they are.
// A fixture that overrides SetUp() calls this SetUp() first and returns if it failed
// (`if (HasFatalFailure()) return;`).
class TemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumetta-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        m_folder = pattern;
    }
    void TearDown() override {
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path path(const std::filesystem::path& name) const { return m_folder / name; }

    // Writes `bytes` exactly (binary, NULs included) and returns the file's full path.
    std::filesystem::path put(const std::filesystem::path& file, const std::string& bytes) const {
        const std::filesystem::path full = path(file);
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    // The file's bytes exactly; empty when it cannot be read.
    std::string contents(const std::filesystem::path& file) const {
        std::ifstream stream(path(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }
    // Files and folders directly inside folder().
    std::size_t entryCount() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(m_folder), {}));
    }

private:
    std::filesystem::path m_folder;
};

}  // namespace lumetta::testsupport
