/*
 * Decides by extension which paths the batch list accepts, keeps rows in the order they were
 * added, and refuses to remove rows that are in the middle of a run. m_addedPaths records every
 * path ever accepted, so a duplicate is refused even after its row is removed, until clear.
 */
#include "core/batch/batchfilelist.h"

#include <algorithm>
#include <functional>

namespace lumetta::batch {

namespace {

// Only `text` is folded, and only its ASCII capitals, so `lowerCase` must already be lower case:
// "TXT" matches "txt", but nothing matches "TXT". Other bytes are compared as they are.
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

}  // namespace

std::optional<FileKind> acceptedFileKind(std::string_view path) {
    // The last dot anywhere in the path counts, folders included: "a.d/readme" yields "d/readme"
    // and "notes.txt.gz" yields "gz", and both are refused.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = path.substr(dot + 1);
    if (equalsIgnoringAsciiCase(extension, "txt")) return FileKind::PlainText;
    if (equalsIgnoringAsciiCase(extension, "htm") || equalsIgnoringAsciiCase(extension, "html"))
        return FileKind::WebPage;
    return std::nullopt;
}

std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // The slash is kept, so folderOf(path) followed by fileNameOf(path) gives back the whole path.
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view rowStateText(RowState state) {
    switch (state) {
        case RowState::Waiting:
            return "等待";
        case RowState::Initialising:
            return "正在初始化";
        case RowState::Converting:
            return "正在转换...";
        case RowState::Done:
            return "√";
        case RowState::ReadFailed:
            return "失败：无法读取";
        case RowState::WriteFailed:
            return "失败：无法写入";
    }
    // Reached only for a value outside the enumeration; gives an empty view.
    return {};
}

std::size_t BatchFileList::addFiles(const std::vector<std::string>& paths) {
    std::size_t added = 0;
    for (const std::string& path : paths) {
        const std::optional<FileKind> kind = acceptedFileKind(path);
        // The extension is checked first, so a refused path is never registered; insert reports
        // false for a path already seen.
        if (!kind || !m_addedPaths.insert(path).second) continue;
        m_rows.push_back({path, *kind, RowState::Waiting});
        // Only paths that were actually added move the folder; refused paths and duplicates leave
        // it alone.
        m_lastAddFolder = folderOf(path);
        ++added;
    }
    return added;
}

std::vector<std::size_t> BatchFileList::removeRows(std::vector<std::size_t> indices) {
    // Highest first with duplicates dropped, so erasing one row never shifts an index still to be
    // erased: {1, 3, 3} becomes {3, 1}, and erasing row 3 leaves row 1 where it was. Indices past
    // the end are skipped.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<std::size_t> removed;
    for (const std::size_t index : indices) {
        if (index >= m_rows.size()) continue;
        const RowState state = m_rows[index].state;
        if (state == RowState::Initialising || state == RowState::Converting) continue;
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
        removed.push_back(index);
    }
    return removed;
}

void BatchFileList::clear() {
    // m_lastAddFolder is kept, so the next add-files dialog still opens in the last folder used.
    m_rows.clear();
    m_addedPaths.clear();
}

std::size_t BatchFileList::waitingCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_rows.begin(), m_rows.end(),
                      [](const BatchRow& row) { return row.state == RowState::Waiting; }));
}

}  // namespace lumetta::batch
