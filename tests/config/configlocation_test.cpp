#include "config/configlocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumetta::config {
namespace {

namespace fs = std::filesystem;

class ConfigLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumetta-location-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_program = m_folder / "bin";
        fs::create_directory(m_program);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    ConfigLocationContext context() const {
        ConfigLocationContext context;
        context.home = "/home/someone";
        context.programDirectory = m_program;
        return context;
    }

    fs::path m_folder;
    fs::path m_program;
};

TEST_F(ConfigLocationTest, FollowsTheEnvironmentWithoutAFileBesideTheProgram) {
    const struct {
        std::string lumettaConfig;
        std::string xdgConfigHome;
        fs::path expected;
    } cases[] = {
        {"", "", "/home/someone/.config/lumetta/config.ini"},
        {"", "/xdg", "/xdg/lumetta/config.ini"},
        {"", "relative/xdg", "/home/someone/.config/lumetta/config.ini"},
        {"/tmp/test-config.ini", "/xdg", "/tmp/test-config.ini"},
        {"relative.ini", "", "relative.ini"},
    };
    for (const auto& testCase : cases) {
        ConfigLocationContext given = context();
        given.lumettaConfig = testCase.lumettaConfig;
        given.xdgConfigHome = testCase.xdgConfigHome;
        EXPECT_EQ(configFilePath(given), testCase.expected)
            << testCase.lumettaConfig << " | " << testCase.xdgConfigHome;
    }
}

TEST_F(ConfigLocationTest, AWritableFileBesideTheProgramIsUsedUnlessLumettaConfigIsSet) {
    const fs::path beside = m_program / "config.ini";
    std::ofstream(beside) << "[doradevozi]\n";
    ConfigLocationContext given = context();
    EXPECT_EQ(configFilePath(given), beside);
    given.lumettaConfig = "/elsewhere.ini";
    EXPECT_EQ(configFilePath(given), "/elsewhere.ini");
}

TEST_F(ConfigLocationTest, AFolderNamedConfigIniBesideTheProgramIsNoConfiguration) {
    fs::create_directory(m_program / "config.ini");
    EXPECT_EQ(configFilePath(context()), "/home/someone/.config/lumetta/config.ini");
}

// Root may write anywhere, so the read-only case only shows for other users.
TEST_F(ConfigLocationTest, AReadOnlyFileBesideTheProgramIsLeftForTheUsersOwn) {
    if (geteuid() == 0) GTEST_SKIP() << "root can write into read-only files";
    const fs::path beside = m_program / "config.ini";
    std::ofstream(beside) << "[doradevozi]\n";
    fs::permissions(beside, fs::perms::owner_read);
    EXPECT_EQ(configFilePath(context()), "/home/someone/.config/lumetta/config.ini");
}

}  // namespace
}  // namespace lumetta::config
