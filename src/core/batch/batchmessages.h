#pragma once
// The texts that show a batch run's progress and its end (UTF-8).

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::batch {

// The current file for its label: "a.txt(12KB)", whole thousands of bytes.
std::string fileLabel(std::string_view fileName, std::size_t byteCount);

// The status line while file `index` (from 1) of `count` is converted.
std::string convertingStatus(std::size_t index, std::size_t count);

// A run's duration for the completion message: hours "时", minutes "分", seconds "秒" with
// tenths, without a leading zero hour or a zero minute after an hour: "12.3秒", "2分5.0秒",
// "1时5.0秒".
std::string elapsedText(std::chrono::milliseconds elapsed);

// The message at the end of a run over `fileCount` files, `failureCount` of which could not be
// converted. It says so when any failed, and counts only the files converted; `elapsed` (from
// elapsedText) may be empty.
std::string completionMessage(std::size_t fileCount, std::size_t failureCount,
                              std::string_view elapsed);

}  // namespace lumetta::batch
