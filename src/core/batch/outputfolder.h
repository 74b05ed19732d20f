#pragma once
// Where the batch run writes: the output folder and the name of each output in it.

#include <string>
#include <string_view>

namespace lumetta::batch {

// Makes sure that `folder` exists, creating every missing parent ("/" separates folders).
// Returns false with the reason in `error` when it does not exist afterwards.
bool ensureOutputFolder(const std::string& folder, std::string& error);

// The output of the input `inputPath` in `outputFolder`: the input's file name up to and
// including its last "." followed by "txt", so that a.html and a.txt both give a.txt. An empty
// folder is the current one, never the root.
std::string outputPathFor(std::string_view outputFolder, std::string_view inputPath);

}  // namespace lumetta::batch
