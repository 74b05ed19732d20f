#include "core/document/undohistory.h"

#include <algorithm>
#include <utility>

namespace lumetta::document {

TextEdit differenceBetween(std::u16string_view from, std::u16string_view to) {
    const std::size_t shorter = std::min(from.size(), to.size());
    std::size_t start = 0;
    while (start < shorter && from[start] == to[start]) ++start;
    std::size_t end = 0;
    while (end < shorter - start && from[from.size() - 1 - end] == to[to.size() - 1 - end]) ++end;
    return {start, std::u16string(from.substr(start, from.size() - start - end)),
            std::u16string(to.substr(start, to.size() - start - end))};
}

void applyEdit(std::u16string& text, const TextEdit& edit) {
    text.replace(edit.position, edit.removed.size(), edit.inserted);
}

TextEdit inverseOf(const TextEdit& edit) {
    return {edit.position, edit.inserted, edit.removed};
}

namespace {

// The same edit without the characters that `removed` and `inserted` share at their ends,
// trimmed in place: a whole text replaced costs no copy of it.
TextEdit trimmed(TextEdit edit) {
    std::u16string& from = edit.removed;
    std::u16string& to = edit.inserted;
    const std::size_t shorter = std::min(from.size(), to.size());
    std::size_t start = 0;
    while (start < shorter && from[start] == to[start]) ++start;
    std::size_t end = 0;
    while (end < shorter - start && from[from.size() - 1 - end] == to[to.size() - 1 - end]) ++end;
    from.erase(from.size() - end);
    to.erase(to.size() - end);
    from.erase(0, start);
    to.erase(0, start);
    edit.position += start;
    return edit;
}

}  // namespace

bool UndoHistory::slotWritten(int k) const {
    return k >= 2 && static_cast<std::size_t>(k) < m_slots.size();
}

std::u16string UndoHistory::slotText(int k) const {
    std::u16string text;
    if (!slotWritten(k)) return text;
    for (int i = 2; i <= k; ++i) applyEdit(text, m_slots[i].fromBelow);
    return text;
}

void UndoHistory::writeSlot(int k, TextEdit fromBelow) {
    if (m_slots.size() <= static_cast<std::size_t>(k)) m_slots.resize(k + 1);
    m_slots[k].fromBelow = std::move(fromBelow);
}

void UndoHistory::contentChanged(TextEdit change, long selectionStart) {
    change = trimmed(std::move(change));
    const bool becomesSlot = std::exchange(m_nextTextIsSlot, false);
    if (std::exchange(m_skipSnapshot, false)) {
        applyEdit(m_text, change);
        m_textIsSlot = true;
        return;
    }

    const bool wasSlot = m_textIsSlot;
    applyEdit(m_text, change);
    // The text below the new one: T[P] when the text was that slot, else the empty T[1]. Built
    // only where a slot must be measured against it: a copy of the whole text per keystroke
    // cost more than everything else a keystroke does.
    const auto textBelow = [this, wasSlot, &change] {
        std::u16string below;
        if (wasSlot) {
            below = m_text;
            applyEdit(below, inverseOf(change));
        }
        return below;
    };

    if (m_position == 0) {
        m_position = 2;
        writeSlot(2, {0, u"", m_text});
    } else if (!becomesSlot && (wasSlot ? !change.changesNothing() : !m_text.empty())) {
        if (m_position < m_slotCount) {
            const int k = ++m_position;
            if (slotWritten(k + 1)) {
                // T[k+1] was made from the old T[k]; keep it, as an edit from the new one.
                std::u16string above = textBelow();
                if (slotWritten(k)) applyEdit(above, m_slots[k].fromBelow);
                applyEdit(above, m_slots[k + 1].fromBelow);
                m_slots[k + 1].fromBelow = differenceBetween(m_text, above);
            }
            writeSlot(k, wasSlot ? std::move(change) : TextEdit{0, u"", m_text});
        } else {
            // The last slot: it takes the new text, measured from the slot below it.
            TextEdit& top = m_slots[m_position].fromBelow;
            std::u16string below = textBelow();
            applyEdit(below, inverseOf(top));
            top = differenceBetween(below, m_text);
        }
    }

    if (std::exchange(m_skipCaret, false)) {
        m_textIsSlot = true;
        return;
    }
    if (m_slots.size() <= static_cast<std::size_t>(m_position)) m_slots.resize(m_position + 1);
    m_slots[m_position].caret = m_lastCaret;
    m_lastCaret = selectionStart;
    m_textIsSlot = true;
}

void UndoHistory::selectionChanged(long selectionStart) {
    if (m_position > 1 && m_textIsSlot) m_lastCaret = selectionStart;
}

TextEdit UndoHistory::editToSlot(int k) const {
    if (m_textIsSlot && k == m_position) return {};
    if (m_textIsSlot && k == m_position + 1) return m_slots[k].fromBelow;
    return differenceBetween(m_text, slotText(k));
}

std::optional<UndoHistory::Step> UndoHistory::undo() {
    m_skipCaret = true;
    if (m_position <= 1) return std::nullopt;
    Step step{inverseOf(m_slots[m_position].fromBelow), m_slots[m_position].caret};
    --m_position;
    ++m_redoCount;
    m_nextTextIsSlot = true;
    return step;
}

int UndoHistory::redoTarget() const {
    if (m_position == 0) return 1;
    if (m_position < m_slotCount && slotWritten(m_position + 1)) {
        const TextEdit& up = m_slots[m_position + 1].fromBelow;
        const std::size_t currentLength = m_textIsSlot ? m_text.size() : 0;
        const bool empty = currentLength - up.removed.size() + up.inserted.size() == 0;
        if (!empty && !up.changesNothing()) return m_position + 1;
    }
    return m_position;
}

UndoHistory::Step UndoHistory::redo() {
    const int target = redoTarget();
    Step step{editToSlot(target), 0};
    m_position = target;
    if (static_cast<std::size_t>(m_position) < m_slots.size())
        step.caret = m_slots[m_position].caret;
    m_skipSnapshot = true;
    --m_redoCount;
    return step;
}

std::size_t UndoHistory::undoLength() const {
    if (m_position <= 1) return 0;
    const TextEdit& edit = m_slots[m_position].fromBelow;
    return edit.removed.size() + edit.inserted.size();
}

std::size_t UndoHistory::redoLength() const {
    // As editToSlot goes: nothing, the stored edit, or the slot built from all the edits below
    // it and compared with the text.
    const int target = redoTarget();
    if (m_textIsSlot && target == m_position) return 0;
    if (m_textIsSlot && target == m_position + 1) {
        const TextEdit& edit = m_slots[target].fromBelow;
        return edit.removed.size() + edit.inserted.size();
    }
    std::size_t length = m_text.size();
    for (int i = 2; i <= target && slotWritten(i); ++i)
        length += m_slots[i].fromBelow.removed.size() + m_slots[i].fromBelow.inserted.size();
    return length;
}

void UndoHistory::restart() {
    m_position = 1;
    m_textIsSlot = m_text.empty();
}

}  // namespace lumetta::document
