/*
 * Tests how configFilePath picks the config file from a ConfigLocationContext, and how
 * defaultBatchOutputFolder follows that choice. The order exercised is: a non-empty lumettaConfig
 * wins as given; otherwise a config.ini file beside the program that the user can write; otherwise
 * an absolute xdgConfigHome; and last the .config folder under home. The permission cases run
 * `check` through asUnprivilegedUser, because root passes every permission check.
 */
#include "core/config/configlocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temporaryfolder.h"

namespace lumetta::config {
namespace {

namespace fs = std::filesystem;

// The program's folder is "bin" inside the temporary folder.
class ConfigLocationTest : public testsupport::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        // Stops when the base SetUp failed fatally, so no "bin" folder is made under a folder that
        // was not set up.
        if (HasFatalFailure()) return;
        m_program = path("bin");
        fs::create_directory(m_program);
    }

    ConfigLocationContext context() const {
        ConfigLocationContext context;
        context.home = "/home/someone";
        context.programDirectory = m_program;
        return context;
    }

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
    // The content does not matter here; the file only needs to exist beside the program.
    put(beside, "[doradevozi]\n");
    ConfigLocationContext given = context();
    EXPECT_EQ(configFilePath(given), beside);
    given.lumettaConfig = "/elsewhere.ini";
    EXPECT_EQ(configFilePath(given), "/elsewhere.ini");
}

TEST_F(ConfigLocationTest, TheBatchOutputFolderLiesBesideANamedOrPortableConfigOnly) {
    const fs::path documents = "/home/someone/Documents";
    ConfigLocationContext given = context();
    EXPECT_EQ(defaultBatchOutputFolder(given, documents), documents / "批量排版默认文件夹");
    put(m_program / "config.ini", "[doradevozi]\n");
    EXPECT_EQ(defaultBatchOutputFolder(given, documents), m_program / "批量排版默认文件夹");
    given.lumettaConfig = "/tmp/test/config.ini";
    // With a named config, the batch folder lies in that config's parent folder.
    EXPECT_EQ(defaultBatchOutputFolder(given, documents), "/tmp/test/批量排版默认文件夹");
}

TEST_F(ConfigLocationTest, AFolderNamedConfigIniBesideTheProgramIsNoConfiguration) {
    // A directory named config.ini is not taken as a config file, so the home default is used.
    fs::create_directory(m_program / "config.ini");
    EXPECT_EQ(configFilePath(context()), "/home/someone/.config/lumetta/config.ini");
}

// Runs `check` as an unprivileged user: root may write anywhere, so a forked child drops to
// "nobody" first. Returns what `check` returned.
template <typename Check>
bool asUnprivilegedUser(Check check) {
    // A user who is not root already faces permission checks, so `check` runs in this process.
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped first, because after setuid succeeds the process may no longer
        // change its group.
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        // _exit ends the child without running exit handlers or flushing the stdio buffers it
        // copied from the parent.
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    // The result is false when fork failed, waitpid failed, the child died by a signal, or `check`
    // returned false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(ConfigLocationTest, AFileBesideTheProgramNeedsItAndItsFolderWritable) {
    using fs::perms;
    const perms writableFile = perms::owner_read | perms::owner_write | perms::group_read |
                               perms::group_write | perms::others_read | perms::others_write;
    const perms readOnlyFile = perms::owner_read | perms::group_read | perms::others_read;
    const perms writableFolder = perms::all;
    const perms readOnlyFolder =
        perms::all & ~(perms::owner_write | perms::group_write | perms::others_write);
    const struct {
        perms file;
        perms folder;
        bool besideExpected;
    } cases[] = {
        {writableFile, writableFolder, true},
        {readOnlyFile, writableFolder, false},
        {writableFile, readOnlyFolder, false},
    };
    // This removes write access for group and others but keeps their read and search access, so
    // the unprivileged child can still reach "bin".
    fs::permissions(folder(), perms::all & ~(perms::group_write | perms::others_write));
    const fs::path beside = m_program / "config.ini";
    put(beside, "[doradevozi]\n");
    for (const auto& testCase : cases) {
        // The child runs as neither owner nor group member, so only the "others" bits of these
        // modes decide the result.
        fs::permissions(beside, testCase.file);
        fs::permissions(m_program, testCase.folder);
        const fs::path expected =
            testCase.besideExpected ? beside : fs::path("/home/someone/.config/lumetta/config.ini");
        const ConfigLocationContext given = context();
        EXPECT_TRUE(asUnprivilegedUser([&] { return configFilePath(given) == expected; }))
            << "file " << static_cast<int>(testCase.file) << ", folder "
            << static_cast<int>(testCase.folder);
    }
    // Full access is restored so that config.ini inside "bin" can be removed after the read-only
    // case.
    fs::permissions(m_program, perms::all);
}

}  // namespace
}  // namespace lumetta::config
