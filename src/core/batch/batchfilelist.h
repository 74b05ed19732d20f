#pragma once
// The batch run's list of input files and the rules for what may join it and leave it.
// Paths are the file system's own bytes (UTF-8 on Linux), folders separated by "/".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lumetta::batch {

enum class FileKind {
    PlainText,  // "纯文本": extension txt
    WebPage,    // "网页文件": extension htm or html, reduced to text before typesetting
};

// The kind of file that `path` names by its extension (the text after its last "."), in any
// letter case; none for every other extension, "text" included.
std::optional<FileKind> acceptedFileKind(std::string_view path);

// The text of `path` after its last "/" (the whole path when it has none).
std::string_view fileNameOf(std::string_view path);
// `path` up to and including its last "/" (empty when it has none).
std::string_view folderOf(std::string_view path);

enum class RowState {
    Waiting,       // "等待"
    Initialising,  // "正在初始化"
    Converting,    // "正在转换..."
    Done,          // "√": converted, or empty and so nothing to convert
    ReadFailed,    // the file could not be read
    WriteFailed,   // the output could not be created or written
};

// The text of the list's state column (UTF-8).
std::string_view rowStateText(RowState state);

struct BatchRow {
    std::string path;
    FileKind kind = FileKind::PlainText;
    RowState state = RowState::Waiting;
};

class BatchFileList {
public:
    // Appends a waiting row for every accepted path in `paths`, in order, unless that very
    // path has been added before (compared exactly: on Linux letter case makes another file).
    // A removed row's path stays registered until the list is cleared. Returns how many rows
    // were added.
    std::size_t addFiles(const std::vector<std::string>& paths);

    // Deletes the rows at `indices` that are not being worked on (waiting or finished); rows
    // in the middle of a run stay. Returns the indices deleted, highest first.
    std::vector<std::size_t> removeRows(std::vector<std::size_t> indices);

    // Deletes every row and forgets every registered path.
    void clear();

    const std::vector<BatchRow>& rows() const { return m_rows; }
    void setState(std::size_t row, RowState state) { m_rows.at(row).state = state; }
    std::size_t waitingCount() const;

    // The folder of the last path added, for the next add-files dialog.
    const std::string& lastAddFolder() const { return m_lastAddFolder; }

private:
    std::vector<BatchRow> m_rows;
    std::unordered_set<std::string> m_addedPaths;
    std::string m_lastAddFolder;
};

}  // namespace lumetta::batch
