#include "core/web/pagetext.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace lumetta::web {

namespace {

// Without XML_PARSE_HUGE the parser quietly drops text beyond 10 MB in one piece and elements
// nested more than 256 deep; the page's text must come out whole.
constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                              HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;

// What a browser does not show; <noscript> shows only where scripts are off.
constexpr std::string_view kHidden[] = {"head", "noscript", "script", "style", "template", "title"};
// What a browser lays out as a block of its own, by the default style sheet.
constexpr std::string_view kBlocks[] = {
    "address", "article", "aside", "blockquote", "caption", "center",   "dd",         "details",
    "dialog",  "dir",     "div",   "dl",         "dt",      "fieldset", "figcaption", "figure",
    "footer",  "form",    "h1",    "h2",         "h3",      "h4",       "h5",         "h6",
    "header",  "hgroup",  "hr",    "legend",     "li",      "main",     "menu",       "nav",
    "ol",      "p",       "pre",   "section",    "summary", "table",    "tbody",      "tfoot",
    "thead",   "tr",      "ul"};
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

template <std::size_t N>
bool isOneOf(std::string_view name, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string_view nameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

bool isCell(const xmlNode* node) {
    return node->type == XML_ELEMENT_NODE && (nameOf(node) == "td" || nameOf(node) == "th");
}

bool followsCell(const xmlNode* cell) {
    for (const xmlNode* before = cell->prev; before != nullptr; before = before->prev)
        if (isCell(before)) return true;
    return false;
}

bool isAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Gathers the text as the page is walked. Line breaks, TABs and spaces wait for the next
// character that shows, so that they fall away where nothing follows them: at the end of a
// line or of the text.
class TextBuilder {
public:
    void blockBoundary() {
        if (m_tabs == 0) m_breaks = std::max(m_breaks, 1);
    }
    void lineBreak() {
        if (m_tabs == 0) ++m_breaks;
    }
    // The separator of a cell after another stands in for the line breaks that the cell before
    // left at its end, and for those that the new cell's content starts with: a row stays on
    // one line.
    void nextCell() {
        m_breaks = 0;
        ++m_tabs;
    }
    // Empty cells at the end of a row leave no TABs.
    void endRow() {
        m_tabs = 0;
        blockBoundary();
    }

    void addCollapsible(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (isAsciiBlank(text[i])) {
                m_space = true;
                continue;
            }
            i += addShown(text.substr(i));
        }
    }

    void addPreformatted(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r') {
                i += addShown(text.substr(i));
                continue;
            }
            // CR LF and a lone CR are line breaks, as the parser of a browser reads them.
            if (text.substr(i + 1).starts_with('\n')) ++i;
            startShown();
            m_text += '\n';
        }
    }

    std::string finish() {
        const std::size_t last = m_text.find_last_not_of(" \t\n");
        m_text.erase(last == std::string::npos ? 0 : last + 1);
        // Blank lines before the first text can only come from a <pre>.
        const std::size_t firstLine = m_text.rfind('\n', m_text.find_first_not_of(" \t\n"));
        if (firstLine != std::string::npos) m_text.erase(0, firstLine + 1);
        return std::move(m_text);
    }

private:
    // Adds the character that `text` starts with; returns how many more bytes it took.
    std::size_t addShown(std::string_view text) {
        startShown();
        if (text.starts_with(kNoBreakSpace)) {
            m_text += ' ';
            return kNoBreakSpace.size() - 1;
        }
        m_text += text.front();
        return 0;
    }

    void startShown() {
        if (!m_text.empty()) {
            m_text.append(static_cast<std::size_t>(m_breaks), '\n');
            if (m_space && m_breaks == 0 && m_tabs == 0) m_text += ' ';
        }
        m_text.append(static_cast<std::size_t>(m_tabs), '\t');
        m_breaks = 0;
        m_tabs = 0;
        m_space = false;
    }

    std::string m_text;
    int m_breaks = 0;      // line breaks waiting
    int m_tabs = 0;        // cell separators waiting
    bool m_space = false;  // a run of blanks waiting
};

// Walks the parsed page in document order, without recursion: a page may nest elements
// deeper than the stack would allow.
class PageReader {
public:
    std::string read(const xmlDoc* doc) {
        const xmlNode* node = doc->children;
        while (node != nullptr) {
            if (enter(node) && node->children != nullptr) {
                node = node->children;
                continue;
            }
            while (node != nullptr) {
                leave(node);
                if (node->next != nullptr) {
                    node = node->next;
                    break;
                }
                node =
                    node->parent == reinterpret_cast<const xmlNode*>(doc) ? nullptr : node->parent;
            }
        }
        return m_text.finish();
    }

private:
    // Whether the node's children are to be read.
    bool enter(const xmlNode* node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            addText(node);
            return false;
        }
        // Comments, the document type and the like show nothing.
        if (node->type != XML_ELEMENT_NODE) return false;
        const std::string_view name = nameOf(node);
        if (isOneOf(name, kHidden)) return false;
        if (name == "br") {
            m_text.lineBreak();
        } else if (isCell(node) && followsCell(node)) {
            m_text.nextCell();
        } else if (isOneOf(name, kBlocks)) {
            m_text.blockBoundary();
        }
        if (name == "pre") ++m_preDepth;
        return true;
    }

    void leave(const xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        const std::string_view name = nameOf(node);
        if (name == "pre") --m_preDepth;
        if (name == "tr" || name == "table") {
            m_text.endRow();
        } else if (isOneOf(name, kBlocks)) {
            m_text.blockBoundary();
        }
    }

    void addText(const xmlNode* node) {
        std::string_view text = reinterpret_cast<const char*>(node->content);
        if (m_preDepth == 0) {
            m_text.addCollapsible(text);
            return;
        }
        // A line break right after "<pre>" belongs to the tag.
        if (node->prev == nullptr && node->parent != nullptr && nameOf(node->parent) == "pre") {
            if (text.starts_with("\r\n")) {
                text.remove_prefix(2);
            } else if (text.starts_with('\n') || text.starts_with('\r')) {
                text.remove_prefix(1);
            }
        }
        m_text.addPreformatted(text);
    }

    TextBuilder m_text;
    int m_preDepth = 0;
};

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

}  // namespace

std::string pageText(std::string_view html) {
    // The parser gives no document at all for an empty page.
    if (html.empty()) return {};
    if (html.size() > static_cast<std::size_t>(INT_MAX))
        throw std::runtime_error("the page is too large to be read");
    // libxml2 sets itself up on first use, which is unsafe when two threads make it at once;
    // pages are read off the UI thread.
    [[maybe_unused]] static const bool parserReady = (xmlInitParser(), true);
    const std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(
        html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", kParseOptions));
    if (!doc) throw std::runtime_error("the page cannot be parsed");
    return PageReader().read(doc.get());
}

}  // namespace lumetta::web
