/*
 * Checks the batch output folder and names the output of each input in it: ensureOutputFolder
 * creates or confirms the folder, and outputPathFor turns an input path into a ".txt" path inside
 * it.
 */
#include "core/batch/outputfolder.h"

#include <filesystem>
#include <system_error>

#include "core/batch/batchfilelist.h"

namespace lumetta::batch {

bool ensureOutputFolder(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "no folder given";
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // Existence is checked after the attempt whatever it reported, so a folder already there
    // counts as success; a plain file of that name gives "it is not a folder".
    if (std::filesystem::is_directory(folder)) return true;
    error = failure ? failure.message() : "it is not a folder";
    return false;
}

std::string outputPathFor(std::string_view outputFolder, std::string_view inputPath) {
    const std::string_view name = fileNameOf(inputPath);
    const std::size_t dot = name.rfind('.');
    std::string path(outputFolder);
    if (!path.empty() && path.back() != '/') path += '/';
    // Example: "x/a.tar.gz" keeps "a.tar." and gives "a.tar.txt"; "README" has no dot, so "." is
    // added, giving "README.txt".
    path += name.substr(0, dot == std::string_view::npos ? name.size() : dot + 1);
    if (dot == std::string_view::npos) path += '.';
    path += "txt";
    return path;
}

}  // namespace lumetta::batch
