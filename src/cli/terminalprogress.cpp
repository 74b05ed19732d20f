#include "terminalprogress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace lumetta::cli {

namespace {

constexpr int kSteps = 200;  // the engine advances about this many times per pass
constexpr int kBarWidth = 40;

void writeToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

bool TerminalProgress::standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void TerminalProgress::stage(std::string_view caption) {
    // Captions begin with a line break that places them on a two-line label.
    while (!caption.empty() && (caption.front() == '\r' || caption.front() == '\n'))
        caption.remove_prefix(1);
    m_caption = caption;
    draw();
}

void TerminalProgress::hideDisplay() {
    clearLine();
    m_hidden = true;
}

void TerminalProgress::advance() {
    m_position = std::min(m_position + 1, kSteps);
    draw();
}

void TerminalProgress::restart() {
    m_position = 0;
    draw();
}

void TerminalProgress::releaseEditor() {
    clearLine();
    m_hidden = false;
    m_position = 0;
    m_caption.clear();
}

void TerminalProgress::draw() {
    if (!m_enabled || m_hidden) return;
    const int filled = m_position * kBarWidth / kSteps;
    std::string line = "\r[";
    line.append(filled, '#');
    line.append(kBarWidth - filled, ' ');
    line += "] ";
    line += std::to_string(m_position * 100 / kSteps);
    line += "% ";
    line += m_caption;
    line += "\x1b[K";  // erase what a longer caption left behind
    writeToStandardError(line);
    m_drawn = true;
}

void TerminalProgress::clearLine() {
    if (!m_drawn) return;
    writeToStandardError("\r\x1b[K");
    m_drawn = false;
}

}  // namespace lumetta::cli
