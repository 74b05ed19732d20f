#pragma once
// UndoHistory: the editor's undo and redo snapshots. Observably it is an array of text slots
// T[1..99,999] with caret slots C[], the slot P of the current text, the redo count R, the
// last caret L and two flags (skip the next snapshot after a redo, skip the caret after an
// undo); every change of the editor text takes a snapshot, an equal text overwrites its slot,
// and redo may step into older slots above P that a later edit left behind.
//
// Stored, each slot is the edit that turns the slot below it into it, so memory grows with
// what changed, not with the length of the text per keystroke; the current text is kept once,
// and "does the text equal T[P]" is a flag, not a comparison. Positions and lengths count
// UTF-16 code units, as the editor does.
//
// Past slot 99,999 the top slot is overwritten: the newest changes merge into one undo step
// and the older ones stay as they were.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetta::document {

// Replace `removed` at `position` by `inserted`.
struct TextEdit {
    std::size_t position = 0;
    std::u16string removed;
    std::u16string inserted;

    bool changesNothing() const { return removed == inserted; }
    bool operator==(const TextEdit&) const = default;
};

class UndoHistory {
public:
    static constexpr int kSlotCount = 99999;

    // `slotCount` other than the default is for tests that reach the last slot.
    explicit UndoHistory(int slotCount = kSlotCount) : m_slotCount(slotCount) {}

    // What the window applies to the editor for an undo or redo: the edit that makes the
    // editor's text the slot's text, then the caret (selection start) to set.
    struct Step {
        TextEdit edit;
        long caret = 0;
    };

    // The editor's text changed by `edit` (relative to the text before, which this history
    // knows); `selectionStart` is the caret after the change. Takes the snapshot unless a redo
    // asked to skip it.
    void contentChanged(TextEdit edit, long selectionStart);

    // The caret moved or the selection changed.
    void selectionChanged(long selectionStart);

    // Undo: the step to apply, or nothing when P < 2. The window applies it and reports the
    // resulting change through contentChanged, as any change.
    std::optional<Step> undo();
    // Redo: the step to apply (also when it leaves the text as it is).
    Step redo();

    // A new document or a loaded file: P = 1; no slot is cleared.
    void restart();

    // How many characters the next undo or redo copies or compares, at least those of the
    // edit it returns, without making it: a window makes a long one off its event loop.
    std::size_t undoLength() const;
    std::size_t redoLength() const;

    int position() const { return m_position; }
    int redoCount() const { return m_redoCount; }
    long lastCaret() const { return m_lastCaret; }
    bool canUndo() const { return m_position >= 2; }
    bool canRedo() const { return m_redoCount > 0; }
    const std::u16string& text() const { return m_text; }

    // Slot k's text, built from the stored edits (for tests and rare uses: O(text) each).
    std::u16string slotText(int k) const;

private:
    struct Slot {
        TextEdit fromBelow;  // turns T[k-1] into T[k]
        long caret = 0;      // C[k]
    };

    bool slotWritten(int k) const;
    int redoTarget() const;  // the slot the next redo makes the text
    void writeSlot(int k, TextEdit fromBelow);
    TextEdit editToSlot(int k) const;

    int m_slotCount;
    std::vector<Slot> m_slots = std::vector<Slot>(2);  // index 0 unused; T[1] is always empty
    std::u16string m_text;                             // the editor's current text
    bool m_textIsSlot = true;                          // m_text equals T[P]
    bool m_nextTextIsSlot = false;                     // the change under way makes the text T[P]
    int m_position = 0;
    int m_redoCount = 0;
    long m_lastCaret = 0;
    bool m_skipSnapshot = false;
    bool m_skipCaret = false;
};

// The smallest single edit that turns `from` into `to` (common start and end left out).
TextEdit differenceBetween(std::u16string_view from, std::u16string_view to);

// `text` with `edit` applied, and the edit that undoes it.
void applyEdit(std::u16string& text, const TextEdit& edit);
TextEdit inverseOf(const TextEdit& edit);

}  // namespace lumetta::document
