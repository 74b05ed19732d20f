/*
 * Builds the UTF-8 texts for a batch run: the file label, the status line, the elapsed time and
 * the final message. Every number in them comes from integer arithmetic, so each value is
 * truncated, not rounded.
 */
#include "core/batch/batchmessages.h"

#include <cstdio>

namespace lumetta::batch {

std::string fileLabel(std::string_view fileName, std::size_t byteCount) {
    // Truncates: 1999 bytes gives "1KB", and anything under 1000 bytes gives "0KB".
    return std::string(fileName) + "(" + std::to_string(byteCount / 1000) + "KB)";
}

std::string convertingStatus(std::size_t index, std::size_t count) {
    return "正在转换第" + std::to_string(index) + "个文件(共" + std::to_string(count) + "个)";
}

std::string elapsedText(std::chrono::milliseconds elapsed) {
    // Milliseconds are cut to tenths first, e.g. 3725400 ms gives 37254 tenths, which is 1 hour,
    // 37254 / 600 % 60 = 2 minutes and 3725 % 60 = 5.4 seconds: "1时2分5.4秒".
    const long long tenths = elapsed.count() / 100;
    const long long hours = tenths / 36000;
    const long long minutes = tenths / 600 % 60;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%lld.%lld", tenths / 10 % 60, tenths % 10);
    std::string text =
        std::to_string(hours) + "时" + std::to_string(minutes) + "分" + seconds + "秒";
    // The clean-ups the message expects: no zero minutes after the hour, no zero hour.
    if (const std::size_t at = text.find("时0分"); at != std::string::npos)
        text.replace(at, std::string_view("时0分").size(), "时");
    if (text.starts_with("0时")) text.erase(0, std::string_view("0时").size());
    return text;
}

std::string completionMessage(std::size_t fileCount, std::size_t failureCount,
                              std::string_view elapsed) {
    std::string message = failureCount == 0
                              ? "恭喜！转换任务顺利完成！\r\n"
                              : "转换任务已结束，但有 " + std::to_string(failureCount) +
                                    " 个文件未能转换，原因见列表中的状态。\r\n";
    // failureCount must not exceed fileCount, or the unsigned subtraction wraps around.
    message += "总共转换 " + std::to_string(fileCount - failureCount) + " 个文件";
    if (!elapsed.empty()) {
        message += "，历经";
        message += elapsed;
    }
    message += "。";
    return message;
}

}  // namespace lumetta::batch
