/*
 * Checks the text builders for batch progress and results: a file label with its size, the
 * converting status line, an elapsed-time text and the closing message, which changes when some
 * files failed.
 */
#include "core/batch/batchmessages.h"

#include <gtest/gtest.h>

namespace lumetta::batch {
namespace {

using std::chrono::milliseconds;

TEST(BatchMessages, FileLabelCountsWholeThousandsOfBytes) {
    // Sizes are whole thousands of bytes, rounded down: 12345 gives 12, and 999 gives 0 rather
    // than 1.
    EXPECT_EQ(fileLabel("a.txt", 12345), "a.txt(12KB)");
    EXPECT_EQ(fileLabel("空.txt", 999), "空.txt(0KB)");
    EXPECT_EQ(convertingStatus(2, 30), "正在转换第2个文件(共30个)");
}

// Hours and minutes appear only when reached: 12345 ms gives "12.3秒". Inside an hour a zero minute
// part is dropped, so 3605000 ms gives "1时5.0秒". Seconds always keep one decimal, even at zero.
TEST(BatchMessages, ElapsedTimeDropsAZeroHourAndZeroMinutesAfterAnHour) {
    const struct {
        long long ms;
        const char* text;
    } cases[] = {
        {0, "0.0秒"},
        {420, "0.4秒"},
        {12'345, "12.3秒"},
        {125'000, "2分5.0秒"},
        {3'600'000 + 5'000, "1时5.0秒"},
        {3'600'000 + 600'000 + 5'000, "1时10分5.0秒"},
        {36'000'000 + 60'000, "10时1分0.0秒"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(elapsedText(milliseconds(testCase.ms)), testCase.text) << testCase.ms;
}

TEST(BatchMessages, CompletionMessageTellsFailures) {
    // An empty time text leaves out the "历经" clause, and the two lines are joined with CR LF.
    EXPECT_EQ(completionMessage(3, 0, ""), "恭喜！转换任务顺利完成！\r\n总共转换 3 个文件。");
    EXPECT_EQ(completionMessage(3, 0, "2分5.0秒"),
              "恭喜！转换任务顺利完成！\r\n总共转换 3 个文件，历经2分5.0秒。");
    // With 2 of 3 failed, the message drops the congratulation, names the failures, and counts 3 −
    // 2 = 1 file converted.
    const std::string failed = completionMessage(3, 2, "0.4秒");
    EXPECT_EQ(failed.find("恭喜"), std::string::npos);
    EXPECT_NE(failed.find(" 2 个文件未能转换"), std::string::npos) << failed;
    EXPECT_TRUE(failed.ends_with("\r\n总共转换 1 个文件，历经0.4秒。")) << failed;
}

}  // namespace
}  // namespace lumetta::batch
