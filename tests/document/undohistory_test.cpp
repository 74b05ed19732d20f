/*
 * Tests UndoHistory, which keeps edits, against LiteralHistory, a model that keeps whole texts in
 * numbered slots with a position p, a redo count r and a remembered caret l. Editor plays the
 * window's part. Each edit is applied to its text and then reported through contentChanged with
 * the caret. Each undo or redo step is applied and reported the same way, and then the caret moves
 * to the step's caret. The fixed cases pin single behaviours. The random test compares position,
 * redo count, caret, text and slot contents after every action.
 */
#include "core/document/undohistory.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace lumetta::document {
namespace {

// The history exactly as the rules read: whole texts in every slot, compared in full.
class LiteralHistory {
public:
    // Slots are numbered from 1. The arrays hold kSlots + 2 entries, so reads one past the top
    // slot stay in range.
    static constexpr int kSlots = 12;

    // The first change after a redo is not recorded. Otherwise, when p is 0 the first change goes
    // to slot 2, with slot 1 left empty. A text that differs from the current slot advances p,
    // capped at kSlots so that a full history overwrites its top slot, and an equal text rewrites
    // the same slot.
    void contentChanged(const std::u16string& current, long selectionStart) {
        text = current;
        if (skipSnapshot) {
            skipSnapshot = false;
            return;
        }
        if (p == 0)
            p = 2;
        else if (t[p] != current)
            p = std::min(p + 1, kSlots);
        t[p] = current;
        // After an undo, c[p] keeps its value. Otherwise c[p] takes the caret from before this
        // change and l becomes the reported one, which is why undo returns c[p + 1], the caret
        // from before the change it reverts.
        if (skipCaret) {
            skipCaret = false;
        } else {
            c[p] = l;
            l = selectionStart;
        }
    }
    void selectionChanged(long selectionStart) {
        // The caret is tracked only while the editor text equals the current slot and p is above
        // 1; moves in any other state are ignored.
        if (p > 1 && text == t[p]) l = selectionStart;
    }
    // The text and caret the editor gets, or nothing.
    std::optional<std::pair<std::u16string, long>> undo() {
        // skipCaret is set even when nothing can be undone, so the next change also keeps its
        // slot's caret.
        skipCaret = true;
        if (p <= 1) return std::nullopt;
        --p;
        ++r;
        return std::pair{t[p], c[p + 1]};
    }
    // From p == 0, redo goes to slot 1. Otherwise it advances only if the slot above holds a
    // non-empty text that differs from the current one. The redo count falls on every call,
    // whether or not p moved.
    std::pair<std::u16string, long> redo() {
        if (p == 0)
            p = 1;
        else if (p < kSlots && !t[p + 1].empty() && t[p + 1] != t[p])
            ++p;
        skipSnapshot = true;
        --r;
        return {t[p], c[p]};
    }
    // Slots are not cleared. Slot 1 stays the empty text, since it is written only when the text
    // already equals it.
    void restart() { p = 1; }

    std::array<std::u16string, kSlots + 2> t;
    std::array<long, kSlots + 2> c{};
    std::u16string text;
    int p = 0;
    int r = 0;
    long l = 0;
    bool skipSnapshot = false;
    bool skipCaret = false;
};

// The editor side: the text, and the history told of each change as the window tells it.
struct Editor {
    UndoHistory history;
    std::u16string text;
    long caret = 0;

    void edit(std::size_t position, std::size_t removed, std::u16string inserted) {
        // The removed text is kept in the edit so that it can be inverted. The caret is moved to
        // the end of the insertion before the change is reported.
        TextEdit change{position, text.substr(position, removed), std::move(inserted)};
        applyEdit(text, change);
        caret = static_cast<long>(position + change.inserted.size());
        history.contentChanged(change, caret);
    }
    void apply(const UndoHistory::Step& step) {
        applyEdit(text, step.edit);
        // The step's edit is reported with the caret from before the step. selectionChanged then
        // gives the history the step's caret.
        history.contentChanged(step.edit, caret);
        caret = step.caret;
        history.selectionChanged(caret);
    }
    void undo() {
        if (auto step = history.undo()) apply(*step);
    }
    void redo() { apply(history.redo()); }
    void replaceAll(std::u16string with) { edit(0, text.size(), std::move(with)); }
    // The two replaceAll calls record the empty text and then the file. restart and the empty edit
    // make the file the state in slot 2 above the empty slot 1.
    void load(std::u16string file) {
        replaceAll(u"");
        replaceAll(file);
        history.restart();
        history.contentChanged({}, caret);
    }
};

TEST(UndoHistory, LoadedFileUndoesToEmptyAndRedoesBack) {
    Editor e;
    e.load(u"文件的内容");
    EXPECT_EQ(e.history.position(), 2);
    e.undo();
    EXPECT_EQ(e.text, u"");
    EXPECT_EQ(e.history.position(), 1);
    e.undo();  // nothing below the empty text
    EXPECT_EQ(e.text, u"");
    EXPECT_EQ(e.history.position(), 1);
    EXPECT_FALSE(e.history.canUndo());
    // The failed undo leaves the count at 1, since it changes only when a step is taken.
    EXPECT_EQ(e.history.redoCount(), 1);
    e.redo();
    EXPECT_EQ(e.text, u"文件的内容");
    EXPECT_EQ(e.history.position(), 2);
    EXPECT_EQ(e.history.redoCount(), 0);
}

TEST(UndoHistory, NewEditAfterUndoKeepsRedoCountAndOlderSlots) {
    Editor e;
    e.edit(0, 0, u"甲");
    e.edit(1, 0, u"乙");
    e.edit(2, 0, u"丙");  // slots 2, 3, 4
    EXPECT_EQ(e.history.position(), 4);
    e.undo();
    e.undo();
    EXPECT_EQ(e.text, u"甲");
    EXPECT_EQ(e.history.redoCount(), 2);
    e.edit(1, 0, u"丁");  // slot 3 now "甲丁"; slot 4 still "甲乙丙"
    EXPECT_EQ(e.history.position(), 3);
    // A new edit neither resets the redo count nor clears higher slots, so redo can still reach
    // slot 4.
    EXPECT_EQ(e.history.redoCount(), 2);
    e.redo();  // into the older slot above
    EXPECT_EQ(e.text, u"甲乙丙");
    EXPECT_EQ(e.history.position(), 4);
    EXPECT_EQ(e.history.redoCount(), 1);
    e.redo();  // nothing above: the text stays, the count still falls
    EXPECT_EQ(e.text, u"甲乙丙");
    EXPECT_EQ(e.history.position(), 4);
    EXPECT_EQ(e.history.redoCount(), 0);
}

// Redo sets skipSnapshot, so reporting its own edit does not advance p. Position 3, and two undos
// that end at the empty text, show that nothing extra was stored.
TEST(UndoHistory, RedoTakesNoSnapshot) {
    Editor e;
    e.edit(0, 0, u"一");
    e.edit(1, 0, u"二");
    e.undo();
    e.redo();
    EXPECT_EQ(e.history.position(), 3);
    e.undo();
    e.undo();
    EXPECT_EQ(e.text, u"");
    EXPECT_EQ(e.history.position(), 1);
}

// After "abcdef" and a move to 2, the deletion stores caret 2 with its slot. The later move to 0
// does not change that, so undo restores 2.
TEST(UndoHistory, UndoRestoresTheCaretFromBeforeTheChange) {
    Editor e;
    e.edit(0, 0, u"abcdef");
    e.caret = 2;
    e.history.selectionChanged(2);
    e.edit(2, 2, u"");  // "abef"
    e.caret = 0;
    e.history.selectionChanged(0);
    e.undo();
    EXPECT_EQ(e.text, u"abcdef");
    EXPECT_EQ(e.caret, 2);
}

// Random sequences of edits, undos, redos, loads and caret moves: the stored edits must give
// exactly the observable state of the literal history. The slot count is small here so that
// the top slot fills up too.
TEST(UndoHistory, EqualsTheLiteralRulesOnRandomSequences) {
    // The generator is seeded per run, so any failure can be replayed from the seed and step in
    // the trace.
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        // The modulo needs n above 0; every call passes at least 1.
        auto pick = [&random](int n) { return static_cast<int>(random() % n); };
        LiteralHistory literal;
        UndoHistory history(LiteralHistory::kSlots);
        std::u16string text;
        long caret = 0;
        const std::u16string alphabet = u"ab中\n";
        auto randomText = [&](int maxLength) {
            std::u16string s;
            for (int i = pick(maxLength + 1); i > 0; --i) s += alphabet[pick(alphabet.size())];
            return s;
        };
        // The change is reported to both histories with the caret from before it; the caret itself
        // does not move.
        auto change = [&](std::size_t position, std::size_t removed, std::u16string inserted) {
            TextEdit edit{position, text.substr(position, removed), std::move(inserted)};
            applyEdit(text, edit);
            history.contentChanged(edit, caret);
            literal.contentChanged(text, caret);
        };
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            // Edits come three times out of eight; the other cases are undo, redo, a caret move, a
            // load and a new document.
            switch (pick(8)) {
                case 0:
                case 1:
                case 2: {
                    const std::size_t position = pick(text.size() + 1);
                    // At most the characters after the position are removed, so substr and the
                    // edit stay within the text.
                    change(position, pick(text.size() - position + 1), randomText(3));
                    break;
                }
                case 3: {
                    const auto expected = literal.undo();
                    // undoLength is read before the undo changes the state. It must equal the
                    // removed plus inserted length when a step exists, and 0 when none does.
                    const std::size_t length = history.undoLength();
                    const auto step = history.undo();
                    ASSERT_EQ(step.has_value(), expected.has_value());
                    if (!step) {
                        ASSERT_EQ(length, 0u);
                        break;
                    }
                    ASSERT_EQ(length, step->edit.removed.size() + step->edit.inserted.size());
                    applyEdit(text, step->edit);
                    ASSERT_EQ(text, expected->first);
                    // Reported like Editor::apply but without selectionChanged; the caret is set
                    // directly.
                    history.contentChanged(step->edit, caret);
                    literal.contentChanged(text, caret);
                    ASSERT_EQ(step->caret, expected->second);
                    caret = step->caret;
                    break;
                }
                case 4: {
                    const auto expected = literal.redo();
                    const std::size_t length = history.redoLength();
                    // Redo always yields a step, so the text and caret are compared on every redo.
                    const UndoHistory::Step step = history.redo();
                    // Never less than the edit, so that a long one is known before it is made.
                    ASSERT_GE(length, step.edit.removed.size() + step.edit.inserted.size());
                    applyEdit(text, step.edit);
                    ASSERT_EQ(text, expected.first);
                    history.contentChanged(step.edit, caret);
                    literal.contentChanged(text, caret);
                    ASSERT_EQ(step.caret, expected.second);
                    caret = step.caret;
                    break;
                }
                case 5:
                    caret = pick(text.size() + 1);
                    history.selectionChanged(caret);
                    literal.selectionChanged(caret);
                    break;
                case 6:
                    change(0, text.size(), u"");
                    change(0, 0, randomText(6));
                    history.restart();
                    literal.restart();
                    // As in Editor::load, the empty edit after restart records the loaded text.
                    history.contentChanged({}, caret);
                    literal.contentChanged(text, caret);
                    break;
                default:
                    history.restart();  // a new document: P = 1, then the text is cleared
                    literal.restart();
                    change(0, text.size(), u"");
                    break;
            }
            ASSERT_EQ(history.position(), literal.p);
            ASSERT_EQ(history.redoCount(), literal.r);
            ASSERT_EQ(history.lastCaret(), literal.l);
            ASSERT_EQ(history.text(), text);
            // Only the slots from 1 up to two above the position, capped at kSlots, are compared.
            for (int k = 1; k <= std::min(literal.p + 2, LiteralHistory::kSlots); ++k)
                ASSERT_EQ(history.slotText(k), literal.t[k]) << "slot " << k;
        }
    }
}

}  // namespace
}  // namespace lumetta::document
