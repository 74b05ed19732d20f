#pragma once
// Whole-file input and output for the command line, in single system calls where the system
// allows: no per-character streams, no copy that is not needed. Failures return false and put
// the reason in `error`.

#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::cli {

// The bytes of one input. A regular file is mapped into memory rather than copied (a file
// that another program truncates meanwhile then ends the process, as with any mapped file);
// other inputs (pipes, terminals, standard input) are read into a buffer.
class InputBytes {
public:
    InputBytes() = default;
    InputBytes(InputBytes&& other) noexcept;
    InputBytes& operator=(InputBytes&& other) noexcept;
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;
    ~InputBytes();

    std::string_view view() const;

    // The whole content of the file at `path`.
    bool readFile(const std::string& path, std::string& error);
    // Everything on standard input, up to its end.
    bool readStandardInput(std::string& error);

private:
    void release();

    void* m_mapping = nullptr;
    std::size_t m_mappedSize = 0;
    std::string m_buffer;
};

bool writeStandardOutput(std::string_view bytes, std::string& error);

}  // namespace lumetta::cli
