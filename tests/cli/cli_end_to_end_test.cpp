// Runs the real lumetta-cli binary: arguments, files, encodings and exit statuses together.
// LUMETTA_CONFIG always names a file in a temporary folder, so the user's own configuration
// is never read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/typesetoptions.h"
#include "core/text/codec.h"
#include "core/tools/statistics.h"
#include "support/temporaryfolder.h"

extern char** environ;

namespace lumetta::cli {
namespace {

namespace fs = std::filesystem;

// Full-width indentation "　　" of the default options, in GBK and in UTF-8.
const std::string kIndentGbk = "\xA1\xA1\xA1\xA1";
// Two characters at three bytes each in UTF-8 make six bytes; in GBK they are two bytes each,
// hence four.
const std::string kIndentUtf8 = "\xE3\x80\x80\xE3\x80\x80";

// A literal with its NUL bytes.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    // N counts the literal's terminating NUL, so N - 1 drops it. The (pointer, length) constructor
    // keeps embedded NULs, which the const char* constructor would stop at. For example,
    // bytes("x\0y") has N = 4 and gives the 3-byte string x, NUL, y.
    return std::string(literal, N - 1);
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Each test runs in the temporary folder of TemporaryFolderTest. The inherited helpers path, put
// and contents place the program's input, output and configuration files there.
class CliTest : public testsupport::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        // A fatal failure in the base setup means there is no folder, so m_userConfig is not
        // derived from it.
        if (HasFatalFailure()) return;
        // The file is only named here, not created, so a test that writes nothing runs the program
        // with a missing user configuration.
        m_userConfig = path("user-config.ini");
    }

    // Runs lumetta-cli with `input` on standard input. `terminalFd` (1 or 2) is connected to a
    // pseudo-terminal instead of a file; what the program writes there is returned as usual.
    RunResult run(const std::vector<std::string>& args, const std::string& input = "",
                  std::optional<int> terminalFd = std::nullopt) const {
        // The program's standard streams are connected to files in the folder, or to a
        // pseudo-terminal, rather than pipes. The outputs are read back only after the child has
        // exited.
        RunResult result;
        // Standard input always comes from a file, empty by default, so the child never reads the
        // test runner's own standard input.
        const fs::path in = put("stdin.bin", input);
        const fs::path out = path("stdout.bin");
        const fs::path err = path("stderr.bin");

        int master = -1;
        int slave = -1;
        if (terminalFd) {
            // O_NOCTTY keeps the test process from taking the new terminal as its controlling
            // terminal.
            master = posix_openpt(O_RDWR | O_NOCTTY);
            EXPECT_GE(master, 0);
            // grantpt and unlockpt must both succeed before the slave name returned by ptsname can
            // be opened.
            EXPECT_EQ(grantpt(master), 0);
            EXPECT_EQ(unlockpt(master), 0);
            // The slave is opened in the parent so that a spawn action can duplicate it into the
            // child's descriptor 1 or 2.
            slave = open(ptsname(master), O_RDWR | O_NOCTTY);
            EXPECT_GE(slave, 0);
            termios mode{};
            // Reading the current settings first means cfmakeraw changes only the raw-mode fields
            // of a valid termios.
            tcgetattr(slave, &mode);
            cfmakeraw(&mode);  // no line-end translation: the bytes as written
            tcsetattr(slave, TCSANOW, &mode);
        }

        // The actions are carried out in the child, in the order added, before the program starts.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        // Of descriptors 1 and 2, the one equal to `terminalFd` becomes the slave and the other is
        // opened on its file. For example, with terminalFd = 2, standard output goes to stdout.bin
        // and standard error to the terminal.
        for (const auto& [fd, file] : {std::pair{1, out}, std::pair{2, err}}) {
            // Comparing an empty optional with an int is false, so without a terminal both streams
            // go to files.
            if (terminalFd == fd) {
                posix_spawn_file_actions_adddup2(&actions, slave, fd);
            } else {
                // O_TRUNC clears what an earlier run in the same test wrote, so a shorter output
                // is not followed by old bytes.
                posix_spawn_file_actions_addopen(&actions, fd, file.c_str(),
                                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
            }
        }

        // LUMETTA_CONFIG always points at the folder's file. The loop then skips any inherited
        // LUMETTA_CONFIG, so the child sees exactly one entry.
        std::vector<std::string> environment{"LUMETTA_CONFIG=" + m_userConfig.string()};
        // 15 is the length of "LUMETTA_CONFIG=". A shorter entry yields a shorter substring,
        // compares unequal, and is kept.
        for (char** entry = environ; *entry; ++entry)
            if (std::string_view(*entry).substr(0, 15) != "LUMETTA_CONFIG=")
                environment.emplace_back(*entry);
        // argv[0] is the binary's path from the macro LUMETTA_CLI_PATH, followed by the test's
        // arguments.
        std::vector<std::string> argvStrings{LUMETTA_CLI_PATH};
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        // The lambda takes the vector by non-const reference because s.data() must yield char*.
        // The pointers stay valid only while argvStrings and environment are alive and unchanged,
        // which holds until posix_spawn returns. The trailing nullptr ends each list as exec
        // requires.
        const auto pointers = [](std::vector<std::string>& strings) {
            std::vector<char*> list;
            for (std::string& s : strings) list.push_back(s.data());
            list.push_back(nullptr);
            return list;
        };
        std::vector<char*> argv = pointers(argvStrings);
        std::vector<char*> envp = pointers(environment);

        pid_t pid = -1;
        // posix_spawn returns an error number rather than setting errno; zero means the child
        // started.
        const int spawned =
            posix_spawn(&pid, LUMETTA_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
        // The action list is no longer needed once posix_spawn has returned.
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "cannot start " << LUMETTA_CLI_PATH;
        if (slave >= 0) close(slave);

        std::string fromTerminal;
        if (master >= 0) {
            // Read while the program runs, so that it never blocks on a full terminal; the
            // read fails with EIO once the program has closed its end.
            char buffer[4096];
            // The loop ends on end-of-file or any error other than EINTR, such as the EIO that
            // follows the child's exit.
            for (;;) {
                const ssize_t count = read(master, buffer, sizeof buffer);
                if (count > 0) {
                    fromTerminal.append(buffer, static_cast<std::size_t>(count));
                } else if (count < 0 && errno == EINTR) {
                    continue;
                } else {
                    break;
                }
            }
            close(master);
        }

        int waitStatus = 0;
        // waitpid is called only for a started child. A child ended by a signal leaves status at
        // -1, so checks for 0, 1 or 2 fail.
        if (spawned == 0 && waitpid(pid, &waitStatus, 0) == pid && WIFEXITED(waitStatus))
            result.status = WEXITSTATUS(waitStatus);
        // The stream given to the terminal has no file, because its addopen was skipped, so its
        // bytes come from fromTerminal instead.
        result.out = terminalFd == 1 ? fromTerminal : contents(out);
        result.err = terminalFd == 2 ? fromTerminal : contents(err);
        return result;
    }

    fs::path m_userConfig;  // what LUMETTA_CONFIG names; absent unless a test writes it
};

// Containers without /dev/pts cannot show what a terminal gets.
bool pseudoTerminalsAvailable() {
    // Only the master is opened and closed at once; failure here means no pseudo-terminals exist,
    // and the tests that need one skip.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return false;
    close(master);
    return true;
}

// The printed argument list names the failing case in test messages.
std::string describe(const std::vector<std::string>& args) {
    return ::testing::PrintToString(args);
}

// ---------------------------------------------------------------------------------------------
// Encodings

struct EncodingCase {
    // `name` labels the case in failures, `args` follow the binary's path, `input` is standard
    // input, and `expected` must equal standard output byte for byte.
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string expected;
};

TEST_F(CliTest, EncodingsAndLineEndsComeBackAsChosen) {
    // In every typesetting case the last paragraph ends without a line end, and blank lines with
    // spaces or tabs between paragraphs shrink to a single line end. The final case uses --none,
    // so only decoding happens, and the stray byte becomes U+FFFD, written EF BF BD in UTF-8.
    const std::vector<EncodingCase> cases = {
        // Exact byte mode: stray bytes (0x80, 0xFF, a lone lead byte at the end), a NUL and a
        // lone LF go through untouched; only the engine's own work changes the bytes.
        {"exact byte mode",
         {"--encoding", "gbk", "--defaults"},
         bytes("  \xC4\xE3\xBA\xC3\x80\xFF  \r\n\r\n\t\xCA\xC0\xBD\xE7\x81\r\n"  // 你好 世界
               "x\0y\nz"),
         kIndentGbk + "\xC4\xE3\xBA\xC3\x80\xFF\r\n" + kIndentGbk + "\xCA\xC0\xBD\xE7\x81\r\n" +
             kIndentGbk + bytes("x\0y\nz")},
        {"utf-8 with LF stays utf-8 with LF",
         {"--defaults"},
         "  你好\n\n世界  \n",
         kIndentUtf8 + "你好\n" + kIndentUtf8 + "世界"},
        {"utf-8 with CR LF keeps CR LF",
         {"--defaults"},
         "你好\r\n世界\r\n",
         kIndentUtf8 + "你好\r\n" + kIndentUtf8 + "世界"},
        {"utf-8 byte-order mark is kept",
         {"--defaults"},
         "\xEF\xBB\xBF你好",
         "\xEF\xBB\xBF" + kIndentUtf8 + "你好"},
        {"gbk detected, gbk written",
         {"--defaults"},
         "\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7",  // 你好 世界
         kIndentGbk + "\xC4\xE3\xBA\xC3\r\n" + kIndentGbk + "\xCA\xC0\xBD\xE7"},
        {"gbk to utf-8 on request",
         {"--defaults", "--output-encoding", "utf-8"},
         "\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7",  // 你好 世界
         kIndentUtf8 + "你好\r\n" + kIndentUtf8 + "世界"},
        {"utf-8 to gbk on request, line ends kept",
         {"--defaults", "--output-encoding", "gbk"},
         "你好\n世界",
         kIndentGbk + "\xC4\xE3\xBA\xC3\n" + kIndentGbk + "\xCA\xC0\xBD\xE7"},
        {"exact byte mode to utf-8 converts the encoding only",
         {"--encoding", "gbk", "--defaults", "--output-encoding", "utf-8"},
         "\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7",  // 你好 世界
         kIndentUtf8 + "你好\r\n" + kIndentUtf8 + "世界"},
        // 你 in UTF-8, but as GB18030 the character 浣 and a stray byte.
        {"a named input encoding overrides detection",
         {"--encoding", "gb18030", "--none", "--output-encoding", "utf-8"},
         "\xE4\xBD\xA0",
         "浣\xEF\xBF\xBD"},
    };
    // EXPECT rather than ASSERT lets one failing case still let the others run and report.
    for (const EncodingCase& testCase : cases) {
        const RunResult result = run(testCase.args, testCase.input);
        EXPECT_EQ(result.status, 0) << testCase.name << "\n" << result.err;
        EXPECT_EQ(result.out, testCase.expected) << testCase.name;
    }
}

// A text of megabytes is typeset on two threads and written a range at a time: the file and
// standard output get the bytes that one thread writes whole, the byte-order mark once at the
// start and the LF line ends kept, with several inputs too.
TEST_F(CliTest, ALargeTextWrittenInPiecesIsTheTextWrittenWhole) {
    std::string text = "\xEF\xBB\xBF";
    for (int line = 0; text.size() < 3'000'000; ++line)
        text += (line % 5 == 0 ? "\n" : "  \xE4\xBD\xA0\xE5\xA5\xBD, world  \n");  // 你好
    const fs::path large = put("large.txt", text);
    const fs::path small = put("small.txt", "\xC4\xE3\xBA\xC3");  // 你好 in GBK
    // The large file is named twice, around the GBK file, so a correct output holds two byte-order
    // marks and a GBK piece in the middle.
    const std::vector<std::string> inputs{large.string(), small.string(), large.string()};
    // A one-thread run to standard output is the reference that both two-thread runs must match.
    std::vector<std::string> oneThread{"--defaults", "--threads", "1"};
    oneThread.insert(oneThread.end(), inputs.begin(), inputs.end());
    const RunResult whole = run(oneThread);
    // ASSERT stops the test rather than comparing against the output of a failed run.
    ASSERT_EQ(whole.status, 0) << whole.err;
    // On the first pass the output is read from standard output; on the second, from out.txt given
    // with -o.
    for (const bool toFile : {false, true}) {
        std::vector<std::string> twoThreads{"--defaults", "--threads", "2"};
        twoThreads.insert(twoThreads.end(), inputs.begin(), inputs.end());
        if (toFile) twoThreads.insert(twoThreads.end(), {"-o", path("out.txt").string()});
        const RunResult pieces = run(twoThreads);
        EXPECT_EQ(pieces.status, 0) << pieces.err;
        const std::string written = toFile ? contents(path("out.txt")) : pieces.out;
        // Comparing with == inside EXPECT_TRUE prints only the two sizes on a mismatch, rather
        // than two strings of megabytes.
        EXPECT_TRUE(written == whole.out)
            << toFile << ": " << written.size() << " bytes against " << whole.out.size();
        // One mark for each of the two large inputs, each at the start of its text.
        std::size_t marks = 0;
        // Each search starts one byte past the last hit. A third mark would mean it was written
        // again at the start of a later range.
        for (std::size_t at = written.find("\xEF\xBB\xBF"); at != std::string::npos;
             at = written.find("\xEF\xBB\xBF", at + 1))
            ++marks;
        EXPECT_EQ(marks, 2u) << toFile;
        // No CR may appear: the inputs use LF only, and the small GBK input has no line end at
        // all.
        EXPECT_EQ(written.find('\r'), std::string::npos) << toFile;
    }
}

TEST_F(CliTest, ATerminalGetsUtf8) {
    if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
    const RunResult result =
        run({"--defaults"}, "\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7", 1);  // 你好 世界
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, kIndentUtf8 + "你好\r\n" + kIndentUtf8 + "世界");
}

// ---------------------------------------------------------------------------------------------
// Options

TEST_F(CliTest, ASecondPassChangesNothing) {
    // Three straight quotes: the pairing ends open, so a pass that did not start it afresh
    // would hand out the marks the other way round.
    const std::string input =
        "  \xCB\xFB\xCB\xB5\"\xC4\xE3\xBA\xC3\"\r\n"  // 他说"你好"
        "\r\n\r\n\t\xCA\xC0\xBD\xE7  \r\n"            // 世界
        "\"\xBA\xC3\r\n";                             // "好
    // Each option set runs once with one pass and once with --passes 2; the second pass must not
    // change the first pass's result.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--defaults"},
          std::vector<std::string>{"--defaults", "--set", "fixQuotes=1"}}) {
        // `twice` is the same options with --passes 2 appended, so the only difference between the
        // runs is the pass count.
        std::vector<std::string> twice = options;
        twice.insert(twice.end(), {"--passes", "2"});
        const RunResult once = run(options, input);
        const RunResult again = run(twice, input);
        EXPECT_EQ(once.status, 0) << once.err;
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, once.out) << describe(options);
    }
}

TEST_F(CliTest, SignaturesAreReplacedNotStackedByFurtherPasses) {
    // A single paragraph, so the expected text is just head signature, paragraph and tail
    // signature.
    const std::string input = "\xD5\xFD\xCE\xC4\r\n";  // 正文
    const std::vector<std::string> options = {"--defaults",       "--signatures",
                                              "--head-signature", "第一行\n第二行\\n",
                                              "--tail-signature", "完"};
    // 第一行 CR LF 第二行\n (the two characters stay), 　　正文, 完
    const std::string expected = "\xB5\xDA\xD2\xBB\xD0\xD0\r\n\xB5\xDA\xB6\xFE\xD0\xD0\\n\r\n" +
                                 kIndentGbk + "\xD5\xFD\xCE\xC4\r\n\xCD\xEA";
    // The output must be the same for 1, 2 and 3 passes. A pass that added its signatures to those
    // already present would show repeated head and tail lines.
    for (const std::string passes : {"1", "2", "3"}) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"--passes", passes});
        const RunResult result = run(args, input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, expected) << passes << " passes";
    }
}

// The same flag set by field name and by configuration key must give the same output.
TEST_F(CliTest, AFlagIsSetByFieldNameOrConfigurationKeyAlike) {
    const std::string input = "\xCB\xFB\xCB\xB5\"\xC4\xE3\xBA\xC3\"";  // 他说"你好"
    const RunResult byField = run({"--defaults", "--set", "fixQuotes=1"}, input);
    const RunResult byKey = run({"--defaults", "--set", "引号修正=1"}, input);
    // Without the flag the output must differ; otherwise equality of byField and byKey would prove
    // nothing.
    const RunResult unset = run({"--defaults"}, input);
    EXPECT_EQ(byField.status, 0) << byField.err;
    EXPECT_EQ(byField.out, byKey.out);
    EXPECT_NE(byField.out, unset.out);
    EXPECT_NE(byField.out.find("\xA1\xB0"), std::string::npos);  // “
}

// The stages beyond the classic ones, switched on by field name and by configuration key.
TEST_F(CliTest, TheLaterStagesRunThroughTheirFlags) {
    // Input and expected are written as UTF-8 and passed through `gb`, so both end up in the
    // single encoding that kIndentGbk also uses.
    const auto gb = [](std::string_view utf8) { return text::utf8ToGb18030(utf8); };
    const RunResult result =
        run({"--defaults", "--set", "joinBrokenLines=1", "--set", "keepChapterHeadings=1", "--set",
             "合并换行时保留英文空格=1", "--set", "使用直角引号=1"},
            gb("他说，\r\nHello\r\nworld\r\n第一章 开端\r\n“好”"));
    EXPECT_EQ(result.status, 0) << result.err;
    // The line after the comma is joined with the English line, with a space kept between the
    // words. The chapter heading gets a blank line after it and no indentation. The curved quotes
    // become corner brackets.
    EXPECT_EQ(result.out, kIndentGbk + gb("他说，Hello world\r\n\r\n第一章 开端\r\n") + kIndentGbk +
                              gb("「好」"));
}

// A config.ini as the desktop program stores it: GBK keys, CR LF, 0xFF for a line break.
const std::string kConfigIni =
    "[doradevozi]\r\n"
    "\xD0\xDE\xD5\xFD\xBF\xD5\xB8\xF1=1\r\n"                  // 修正空格=1
    "\xC8\xAB\xBD\xC7\xBF\xD5\xB8\xF1=0\r\n"                  // 全角空格=0
    "\xC9\xBE\xB3\xFD\xCA\xD7\xCE\xB2\xBF\xD5\xB8\xF1=1\r\n"  // 删除首尾空格=1
    "\xD0\xDE\xD5\xFD\xBB\xBB\xD0\xD0=1\r\n"                  // 修正换行=1
    "\xCB\xAB\xBB\xBB\xD0\xD0=1\r\n"                          // 双换行=1
    "\xCA\xD7\xCE\xB2\xC7\xA9\xC3\xFB=1\r\n"                  // 首尾签名=1
    "\xCA\xD7\xC7\xA9\xC3\xFB=\xCD\xB7\xFF\xC7\xA9\r\n";      // 首签名=头<line break>签

// The cases cover each way of choosing options. An explicit --config file is used whether or not
// the user's file exists. The user's file is read only when nothing else is chosen. The defaults
// apply without either. --defaults and --none ignore the user's file.
TEST_F(CliTest, OptionsComeFromTheChosenSource) {
    const fs::path configFile = put("chosen.ini", kConfigIni);
    const std::string input = "  \xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7";  // 你好 世界
    // 头 签, then four ASCII spaces of indentation and a blank line between paragraphs.
    const std::string fromConfig =
        "\xCD\xB7\r\n\xC7\xA9\r\n    \xC4\xE3\xBA\xC3\r\n\r\n    \xCA\xC0\xBD\xE7";
    // With the defaults, the leading spaces become full-width indentation and no blank line or
    // signature is added.
    const std::string defaults =
        kIndentGbk + "\xC4\xE3\xBA\xC3\r\n" + kIndentGbk + "\xCA\xC0\xBD\xE7";

    // `userConfigExists` decides whether the file named by LUMETTA_CONFIG is present for that run.
    const struct {
        std::vector<std::string> args;
        bool userConfigExists;
        std::string expected;
    } cases[] = {
        {{"--config", configFile.string()}, false, fromConfig},
        {{}, true, fromConfig},  // the user's own config.ini
        {{}, false, defaults},   // no config.ini: the defaults
        {{"--defaults"}, true, defaults},
        {{"--config", configFile.string(), "--set", "双换行=0", "--no-signatures"},
         false,
         "    \xC4\xE3\xBA\xC3\r\n    \xCA\xC0\xBD\xE7"},
        {{"--none"}, true, input},
    };
    // --set and --no-signatures apply on top of the chosen file. That case loses the head
    // signature lines and the blank line while keeping the four-space indentation.
    for (const auto& testCase : cases) {
        if (testCase.userConfigExists) {
            // overwrite_existing is needed because an earlier case may already have created the
            // file.
            fs::copy_file(configFile, m_userConfig, fs::copy_options::overwrite_existing);
        } else {
            // Removing a file that is already absent is not an error for fs::remove.
            fs::remove(m_userConfig);
        }
        const RunResult result = run(testCase.args, input);
        EXPECT_EQ(result.status, 0) << describe(testCase.args) << "\n" << result.err;
        EXPECT_EQ(result.out, testCase.expected)
            << describe(testCase.args) << ", user config " << testCase.userConfigExists;
    }
    // The last case copies the file in, so it exists here and must still hold exactly what was
    // copied.
    EXPECT_EQ(contents(m_userConfig), kConfigIni) << "config.ini must never be written";
}

// --rules applies a rules file; otherwise the option takes rules.txt beside the config.ini in
// use. Every problem is told once per run on standard error, and the run goes on.
TEST_F(CliTest, ReplacementRulesComeFromRulesOrBesideTheConfig) {
    const fs::path rules = put("rules.txt", "ab => cd\nre:( => x\nre:(a+)+$ => y\n");
    const fs::path configFile = put("chosen.ini", kConfigIni);
    const std::string runaway = std::string(3000, 'a') + "c";
    // rules.txt sits in the same folder as chosen.ini and as the user's config, so
    // applyReplacementRules=1 with --config reads it. With --none the flag finds no configuration
    // in use and changes nothing.
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string expected;
    } cases[] = {
        {{"--none", "--rules", rules.string()}, "xaby", "xcdy"},
        {{"--none", "--rules", rules.string(), "--passes", "2"},
         "ab\r\n" + runaway,
         "cd\r\n" + runaway},
        // The exact byte mode: stray bytes come through as they were.
        {{"--none", "--rules", rules.string(), "--encoding", "gbk"},
         "ab\x80\xFF"
         "ab\x81",
         "cd\x80\xFF"
         "cd\x81"},
        {{"--none", "--rules", rules.string()},
         "\xE4\xB8\xAD"
         "ab",
         "\xE4\xB8\xAD"
         "cd"},
        {{"--config", configFile.string(), "--no-signatures", "--set", "applyReplacementRules=1",
          "--set", "双换行=0", "--set", "修正空格=0"},
         "ab",
         "cd"},
        {{"--config", configFile.string(), "--no-signatures", "--set", "双换行=0", "--set",
          "修正空格=0"},
         "ab",
         "ab"},
        {{"--none", "--set", "applyReplacementRules=1"}, "ab", "ab"},
    };
    // The user's config is present for every case, so the --none case shows that its folder's
    // rules.txt is not picked up either.
    fs::copy_file(configFile, m_userConfig, fs::copy_options::overwrite_existing);
    for (const auto& c : cases) {
        const RunResult result = run(c.args, c.input);
        EXPECT_EQ(result.status, 0) << describe(c.args) << "\n" << result.err;
        EXPECT_EQ(result.out, c.expected) << describe(c.args);
        // A case reads the rules exactly when its output differs from its input. For example,
        // "xaby" becomes "xcdy", so the line-2 message must appear; the last case leaves "ab"
        // unchanged, so it must not.
        const bool rulesRead = c.expected != c.input;
        const std::size_t bad = result.err.find("line 2: the pattern does not compile");
        EXPECT_EQ(bad != std::string::npos, rulesRead) << describe(c.args) << result.err;
        if (rulesRead) {
            EXPECT_EQ(result.err.find("line 2:", bad + 1), std::string::npos) << "told once";
        }
        const std::size_t gaveUp = result.err.find("line 3: skipped, the pattern gave up");
        EXPECT_EQ(gaveUp != std::string::npos, c.input.size() > 100) << result.err;
        EXPECT_EQ(result.err.find("line 3:", gaveUp + 1), std::string::npos) << "told once";
    }

    // Without --none or --defaults this run also reads the user's config. The missing rules file
    // must still fail with status 1 and be named.
    const RunResult missing = run({"--rules", path("absent.txt").string()}, "ab");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("absent.txt"), std::string::npos) << missing.err;
}

TEST_F(CliTest, AMissingConfigFileIsAnError) {
    // A named configuration file that is missing stops the run before any output: status 1, the
    // file named, and standard output empty.
    const RunResult result = run({"--config", path("absent.ini").string()}, "text");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("absent.ini"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

// ---------------------------------------------------------------------------------------------
// Files

TEST_F(CliTest, SeveralInputsAreWrittenOneAfterAnotherInTheirOwnEncodings) {
    const fs::path gbk = put("a.txt", "\xC4\xE3\xBA\xC3");  // 你好
    const fs::path utf8 = put("b.txt", "世界\n");
    // "-" reads standard input in the middle of the list. The three outputs follow one another
    // with no separator, each in the encoding detected for its own input.
    const RunResult result = run({"--defaults", gbk.string(), "-", utf8.string()}, "\xBA\xC3");
    EXPECT_EQ(result.status, 0) << result.err;
    // 　　你好 (GBK), 　　好 (GBK, from standard input), 　　世界 (UTF-8)
    EXPECT_EQ(result.out,
              kIndentGbk + "\xC4\xE3\xBA\xC3" + kIndentGbk + "\xBA\xC3" + kIndentUtf8 + "世界");
}

TEST_F(CliTest, AnUnreadableInputIsReportedAndTheOthersAreStillTypeset) {
    const fs::path good = put("good.txt", "\xC4\xE3\xBA\xC3");  // 你好
    // A folder is given where a readable file is expected, alongside a name that does not exist.
    fs::create_directory(path("folder.txt"));
    const RunResult result = run({"--defaults", path("missing.txt").string(), good.string(),
                                  path("folder.txt").string(), "-o", path("out.txt").string()});
    // Status 1 reports the two failures, yet out.txt still holds the good file's typeset text.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("missing.txt"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("folder.txt"), std::string::npos) << result.err;
    EXPECT_EQ(contents(path("out.txt")), kIndentGbk + "\xC4\xE3\xBA\xC3");
}

TEST_F(CliTest, AnOutputIsReplacedOnlyWhenSomethingWasRead) {
    const fs::path out = put("out.txt", "old");
    // Nothing could be read, so the old output file must keep its contents.
    const RunResult failed = run({"--defaults", path("missing.txt").string(), "-o", out.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(contents(out), "old");

    const RunResult replaced = run({"--defaults", "-o", out.string()}, "\xC4\xE3\xBA\xC3");
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // With -o the typeset text goes only to the file, so standard output stays empty.
    EXPECT_EQ(replaced.out, "");
    EXPECT_EQ(contents(out), kIndentGbk + "\xC4\xE3\xBA\xC3");
}

TEST_F(CliTest, AnUnwritableOutputIsReported) {
    fs::create_directory(path("folder"));
    // One target lies in a folder that does not exist, and the other is itself a folder. Both must
    // fail with status 1 and name the path.
    for (const fs::path& target : {path("missing-folder/out.txt"), path("folder")}) {
        const RunResult result = run({"--defaults", "-o", target.string()}, "text");
        EXPECT_EQ(result.status, 1) << target;
        EXPECT_NE(result.err.find(target.string()), std::string::npos) << result.err;
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

TEST_F(CliTest, UsageErrorsExitWithStatusTwoAndShowTheSynopsis) {
    // Each argument list is a usage error: an unknown option, an out-of-range pass count, an
    // unknown flag or encoding, batch options without inputs, too many files for a command, or a
    // command without its option.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--passes", "0"},
                                               {"--set", "nosuchflag=1"},
                                               {"--encoding", "latin1"},
                                               {"--output-dir", "out"},
                                               {"--merge"},
                                               {"html2text", "a.html", "b.html"},
                                               {"stats", "a.txt", "b.txt"},
                                               {"convert"}}) {
        const RunResult result = run(args, "text");
        EXPECT_EQ(result.status, 2) << describe(args);
        EXPECT_NE(result.err.find("Usage: lumetta-cli"), std::string::npos) << describe(args);
        // The message first and the synopsis short after it, so that the message stays in sight.
        EXPECT_EQ(result.err.rfind("lumetta-cli: ", 0), 0u) << result.err;
        EXPECT_TRUE(result.err.ends_with("Try 'lumetta-cli --help' for more information.\n"))
            << result.err;
        // Counting line ends caps the whole message and synopsis at ten lines.
        EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), 10) << result.err;
        EXPECT_EQ(result.out, "") << describe(args);
    }
    // --help is not an error: status 0, with the usage on standard output rather than standard
    // error.
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: lumetta-cli", 0), 0u) << help.out;
}

// Only the script changes: leading spaces and line ends survive, and no indentation is added. GBK
// input stays GBK with its CR LF.
TEST_F(CliTest, ConvertChangesTheScriptOnly) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string expected;
    } cases[] = {
        {{"convert", "--to", "traditional"}, "  汉字与简体\n", "  漢字與簡體\n"},
        {{"convert", "--to", "simplified"}, "漢字與簡體", "汉字与简体"},
        {{"convert", "--to", "traditional"},
         "\xBA\xBA\xD7\xD6\r\n",
         "\x9D\x68\xD7\xD6\r\n"},  // 汉字 -> 漢字 (GBK)
    };
    for (const auto& testCase : cases) {
        const RunResult result = run(testCase.args, testCase.input);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, testCase.expected) << describe(testCase.args);
    }
}

TEST_F(CliTest, StatsPrintsTheWindowsSixLines) {
    const std::string gbk = "ab\r\n\xD6\xD0";  // "ab", a line break, "中"
    const RunResult result = run({"stats", "--output-encoding", "utf-8"}, gbk);
    EXPECT_EQ(result.status, 0) << result.err;
    // In the input's line ends (CR LF), one report line per statistic.
    const std::string expected = tools::statisticsReport(tools::countTextStatistics(gbk)) + "\r\n";
    EXPECT_EQ(result.out, expected);
    // Six line ends, the appended one included.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 6);
    EXPECT_EQ(result.out.rfind("文本大小", 0), 0u) << result.out;
}

TEST_F(CliTest, Html2TextKeepsThePagesTextOnly) {
    // The page's LF line ends go as a browser ignores them; the breaks of <p>, <br> and
    // </div> come back as the page's LF.
    const std::string head =
        "<!DOCTYPE html>\n<html><head><META charset=\"utf-8\">\n"
        "<style>\nbody { color: red; }\n</style>\n<script type=\"text/javascript\">\n"
        "var s = \"<b>\"";
    const std::string body =
        ";\n</script>\n</head><body><p>第一段&nbsp;文字</p><div>第二<br>段</div></body></html>\n";
    // &nbsp; becomes a plain space, <br> a single line end, and the ends of the paragraph and the
    // div a blank line each.
    const std::string expected = "第一段 文字\n\n第二\n段\n\n";

    // Given as a file with no --output-encoding, the UTF-8 page stays UTF-8.
    const RunResult fromFile = run({"html2text", put("page.html", head + body).string()});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, expected);

    // A stray byte makes the page invalid UTF-8: its <meta> charset still decides, or the
    // text would be taken for GB18030 and converted as such.
    const RunResult declared =
        run({"html2text", "--output-encoding", "utf-8"}, head + "\xFF" + body);
    EXPECT_EQ(declared.status, 0) << declared.err;
    EXPECT_EQ(declared.out, expected);
}

TEST_F(CliTest, OptionsListsEveryFlagWithItsKeyAndValue) {
    const RunResult result = run({"options", "--none", "--set", "fixQuotes=1", "--signatures",
                                  "--head-signature", "头\n尾"});
    ASSERT_EQ(result.status, 0) << result.err;

    // The output has a source line, one line per flag in the order of optionFlags(), then the
    // remaining settings.
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);  // where the options came from
    for (const engine::OptionFlag& flag : engine::optionFlags()) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream words(line);
        std::string field, key, value;
        // Reading with >> splits on whitespace, so each field name and key must be a single word.
        words >> field >> key >> value;
        EXPECT_EQ(field, flag.fieldName);
        EXPECT_EQ(key, flag.configKey);
        // Only fixQuotes was set on top of --none, so every other flag must read 0.
        EXPECT_EQ(value, flag.fieldName == "fixQuotes" ? "1" : "0") << field;
    }
    // The head signature is printed quoted, with its line break written as the two characters \n.
    const std::string rest{std::istreambuf_iterator<char>(lines), {}};
    EXPECT_NE(rest.find("signaturesEnabled"), std::string::npos) << rest;
    EXPECT_NE(rest.find("\"头\\n尾\""), std::string::npos) << rest;
}

TEST_F(CliTest, TraditionalVariantIsListedTypesetAndChecked) {
    // The row runs from "traditionalVariant" to the end of its line; with no '\n' after it, npos -
    // at takes the rest of the text. An empty result makes the ends_with checks fail.
    const auto variantRow = [](const std::string& listing) {
        const std::size_t at = listing.find("traditionalVariant");
        return at == std::string::npos ? std::string()
                                       : listing.substr(at, listing.find('\n', at) - at);
    };
    const RunResult standard = run({"options", "--none"});
    ASSERT_EQ(standard.status, 0) << standard.err;
    EXPECT_EQ(variantRow(standard.out).ends_with(" standard"), true) << standard.out;
    const RunResult hongKong = run({"options", "--none", "--set", "traditionalVariant=hk"});
    EXPECT_EQ(variantRow(hongKong.out).ends_with(" hk"), true) << hongKong.out;
    EXPECT_NE(variantRow(hongKong.out).find("繁体字标准"), std::string::npos) << hongKong.out;

    // 软件 (UTF-8) in each variant; without the traditional conversion the variant does nothing.
    const struct {
        std::vector<std::string> settings;
        std::string expected;
    } cases[] = {
        {{"toTraditional=1"}, "軟件"},
        {{"toTraditional=1", "traditionalVariant=tw"}, "軟件"},
        {{"toTraditional=1", "traditionalVariant=twp"}, "軟體"},
        {{"toTraditional=1", "traditionalVariant=hk"}, "軟件"},
        {{"traditionalVariant=twp"}, "软件"},
    };
    for (const auto& testCase : cases) {
        // --none keeps other stages from touching the text, so only the listed settings act.
        std::vector<std::string> args = {"--none"};
        for (const std::string& setting : testCase.settings) {
            args.push_back("--set");
            args.push_back(setting);
        }
        const RunResult result = run(args, "软件");
        EXPECT_EQ(result.status, 0) << describe(args) << result.err;
        EXPECT_EQ(result.out, testCase.expected) << describe(args);
    }

    // An unknown value given on the command line is a usage error with status 2, and the message
    // lists the allowed values.
    const RunResult invalid = run({"--set", "traditionalVariant=mo"}, "软件");
    EXPECT_EQ(invalid.status, 2);
    EXPECT_NE(invalid.err.find("must be standard, tw, twp or hk, not 'mo'"), std::string::npos)
        << invalid.err;
}

TEST_F(CliTest, AnUnknownStoredTraditionalVariantIsToldAndReadAsStandard) {
    // The flag toTraditional on; 繁体字标准=mo names no forms.
    const std::string key = text::utf8ToGb18030(engine::findOptionFlag("toTraditional")->configKey);
    const fs::path configFile =
        put("variant.ini",
            "[doradevozi]\r\n" + key + "=1\r\n" + text::utf8ToGb18030("繁体字标准") + "=mo\r\n");
    // A bad stored value is only a warning: status 0, the conversion still done in the standard
    // variant, and the value named on standard error.
    const RunResult result = run({"--config", configFile.string()}, "软件");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "軟件");
    EXPECT_NE(result.err.find("'mo' names no traditional forms"), std::string::npos) << result.err;
}

// ---------------------------------------------------------------------------------------------
// Batch: --output-dir

TEST_F(CliTest, ABatchWritesOneOutputPerFileAndReportsWhatItCouldNotTake) {
    fs::create_directory(path("in"));
    const std::string gbk = put("in/a.txt", "\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7").string();
    const std::string page = put("in/b.HTM", "<p>你好</p><script>x</script>世界\n").string();
    const std::string empty = put("in/empty.txt", "").string();
    const std::string other = put("in/c.text", "你好").string();
    const std::string missing = path("in/missing.txt").string();
    // The output folder does not exist yet, nor do its parents.
    const fs::path out = path("out/x/y");  // created with its parents

    // The list mixes an extension that is not taken (.text), an empty file, a file named twice and
    // a missing file with the two valid inputs.
    const RunResult result =
        run({"--defaults", "--output-dir", out.string(), gbk, page, empty, other, gbk, missing});
    // Status 1 because something was skipped or unreadable, even though two outputs were written;
    // in batch mode nothing goes to standard output.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    for (const std::string& part :
         {"skipping " + other + ": only", "skipping " + gbk + ": it is named twice",
          "cannot read " + missing})
        EXPECT_NE(result.err.find(part), std::string::npos) << result.err;

    // a.txt keeps GBK and CR LF; b.HTM, whose extension is upper case, becomes b.txt in UTF-8 with
    // the script's text gone.
    EXPECT_EQ(contents(out / "a.txt"),
              kIndentGbk + "\xC4\xE3\xBA\xC3\r\n" + kIndentGbk + "\xCA\xC0\xBD\xE7");
    EXPECT_EQ(contents(out / "b.txt"), kIndentUtf8 + "你好\n" + kIndentUtf8 + "世界");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), 2) << "nothing for empty.txt";

    // A run with only valid inputs into the existing folder succeeds and prints nothing on
    // standard error.
    const RunResult clean = run({"--defaults", "--output-dir", out.string(), gbk, page});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
}

// The empty 0.txt is skipped for naming, so the one output takes the name of 1.html as 1.txt. The
// two texts follow each other with no line end between.
TEST_F(CliTest, AMergedBatchIsNamedAfterTheFirstFileWithContent) {
    fs::create_directory(path("in"));
    const std::string empty = put("in/0.txt", "").string();
    const std::string first = put("in/1.html", "<p>天地</p>").string();
    const std::string second = put("in/2.txt", "玄黄\n").string();
    const fs::path out = path("out");
    const RunResult result =
        run({"--defaults", "--output-dir", out.string(), "--merge", empty, first, second});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), 1);
    EXPECT_EQ(contents(out / "1.txt"), kIndentUtf8 + "天地" + kIndentUtf8 + "玄黄");
}

// The runs of Chinese characters in the text of a page (outside its tags, scripts and styles).
std::vector<std::string> chineseRunsOfPage(const std::string& html) {
    std::vector<std::string> runs;
    std::string current;
    bool inTag = false;
    // When an opening <script, <style or <!-- is seen, the next iteration jumps past the matching
    // closer, or to the end of the page if there is none.
    std::string_view skipUntil;
    for (std::size_t i = 0; i < html.size();) {
        if (!skipUntil.empty()) {
            const std::size_t end = html.find(skipUntil, i);
            i = end == std::string::npos ? html.size() : end + skipUntil.size();
            skipUntil = {};
            continue;
        }
        const auto byte = static_cast<unsigned char>(html[i]);
        const bool chinese = byte == 0xE4 || (byte > 0xE4 && byte <= 0xE9);  // U+4E00..U+9FFF
        // Three bytes are appended without checking the two after the lead byte; the bound check
        // keeps the append inside the string.
        if (!inTag && chinese && i + 3 <= html.size()) {
            current.append(html, i, 3);
            i += 3;
            continue;
        }
        // Runs shorter than four characters (twelve bytes) are dropped. For example, "<p>天地</p>"
        // gives a six-byte run that is not kept.
        if (current.size() >= 3 * 4) runs.push_back(current);
        current.clear();
        if (html.compare(i, 7, "<script") == 0) skipUntil = "</script>";
        if (html.compare(i, 6, "<style") == 0) skipUntil = "</style>";
        if (html.compare(i, 4, "<!--") == 0) skipUntil = "-->";
        if (html[i] == '<') inTag = true;
        if (html[i] == '>') inTag = false;
        ++i;
    }
    return runs;
}

TEST_F(CliTest, RealChineseWebPagesBecomeTheirText) {
    // Real pages come from the Debian reference package when it is installed; otherwise the test
    // skips.
    const fs::path pages = "/usr/share/debian-reference";
    std::vector<std::string> inputs;
    if (fs::is_directory(pages))
        for (const auto& entry : fs::directory_iterator(pages))
            if (entry.path().string().ends_with(".zh-cn.html")) inputs.push_back(entry.path());
    if (inputs.empty()) GTEST_SKIP() << "debian-reference-zh-cn is not installed";
    // Sorting fixes which page comes first, and the merged output is named after that page.
    std::sort(inputs.begin(), inputs.end());

    std::vector<std::string> args{"--defaults", "--output-dir", path("out").string()};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const RunResult result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;

    for (const std::string& input : inputs) {
        // The output name is the page's stem plus .txt. For example, "x.zh-cn.html" has stem
        // "x.zh-cn" and gives "x.zh-cn.txt".
        const fs::path output = path("out") / (fs::path(input).stem().string() + ".txt");
        const std::string text = contents(output);
        ASSERT_FALSE(text.empty()) << output;
        // No fragment of markup may survive in the text.
        for (const char* markup : {"<p", "<div", "</", "<a ", "<script", "<style", "-->"})
            EXPECT_EQ(text.find(markup), std::string::npos) << output << " holds " << markup;
        const std::vector<std::string> runs = chineseRunsOfPage(contents(input));
        EXPECT_FALSE(runs.empty()) << input;
        // Every run of four or more Chinese characters in the page's visible text must appear in
        // the output.
        for (const std::string& run : runs)
            EXPECT_NE(text.find(run), std::string::npos) << output << " lost " << run;
    }

    // args[2] is the value after --output-dir, so the merged run writes into its own folder;
    // --merge goes in right after it.
    args[2] = path("merged").string();
    args.insert(args.begin() + 3, "--merge");
    const RunResult merged = run(args);
    ASSERT_EQ(merged.status, 0) << merged.err;
    const fs::path expectedName = fs::path(inputs.front()).stem().string() + ".txt";
    EXPECT_EQ(std::distance(fs::directory_iterator(path("merged")), {}), 1);
    std::string all;
    for (const std::string& input : inputs)
        all += contents(path("out") / (fs::path(input).stem().string() + ".txt"));
    // The merged file is compared by size with the separate outputs joined in input order.
    EXPECT_EQ(contents(path("merged") / expectedName).size(), all.size());
}

// ---------------------------------------------------------------------------------------------
// Progress

TEST_F(CliTest, AProgressBarIsDrawnOnATerminalForLongTextsOnly) {
    if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
    std::string longText;
    for (int line = 0; line < 300; ++line) longText += "\xC4\xE3\xBA\xC3\r\n";  // 你好
    // Standard error is the terminal and the text goes to a file, so the bar is the only thing on
    // standard error.
    const RunResult longRun = run({"--defaults", "-o", path("long.txt").string()}, longText, 2);
    EXPECT_EQ(longRun.status, 0);
    EXPECT_NE(longRun.err.find("] 100% "), std::string::npos) << longRun.err;
    // The bar ends with a carriage return and ESC [K, which clears the line it was drawn on.
    EXPECT_TRUE(longRun.err.ends_with("\r\x1b[K")) << "the bar is cleared at the end";

    const RunResult shortRun =
        run({"--defaults", "-o", path("short.txt").string()}, "\xC4\xE3\xBA\xC3\r\n", 2);
    EXPECT_EQ(shortRun.status, 0);
    EXPECT_EQ(shortRun.err, "");

    // With standard error going to a file, no bar is drawn even for the long text.
    const RunResult notTerminal = run({"--defaults", "-o", path("file.txt").string()}, longText);
    EXPECT_EQ(notTerminal.err, "");
}

}  // namespace
}  // namespace lumetta::cli
