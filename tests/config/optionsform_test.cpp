#include "core/config/optionsform.h"

#include <gtest/gtest.h>

namespace lumetta::config {
namespace {

using engine::TypesetOptions;

TypesetOptions loadAndStore(const TypesetOptions& options) {
    OptionsForm form;
    loadOptionsIntoDialog(options, form);
    return storeDialogIntoOptions(form, options);
}

TEST(OptionsForm, LoadShowsTheFlags) {
    TypesetOptions o = engine::defaultOptions();
    o.blankLineBetween = o.fixQuotes = o.toSimplified = o.fullToHalfWidth = o.cutAfterRun = true;
    OptionsForm f;
    loadOptionsIntoDialog(o, f);
    EXPECT_TRUE(f.trim.checked && f.indent.checked);
    EXPECT_TRUE(f.fullWidth.checked && f.fullWidth.enabled && !f.halfWidth.checked);
    EXPECT_TRUE(f.paragraphs.checked && f.oneBlankLine.checked && f.oneBlankLine.enabled);
    EXPECT_FALSE(f.noBlankLine.checked || f.twoBlankLines.checked || f.joinLines.checked);
    EXPECT_TRUE(f.simplified.checked && !f.traditional.checked && !f.noScript.checked);
    EXPECT_TRUE(f.fullToHalf.checked && !f.noWidth.checked);
    EXPECT_TRUE(f.fixQuotes.checked && !f.fixPunctuation.checked);
    EXPECT_TRUE(f.cutAfter.checked && !f.copyAfter.checked);
}

TEST(OptionsForm, TraditionalVariantIsChosenOnlyWithTheTraditionalConversion) {
    for (const bool toTraditional : {false, true}) {
        TypesetOptions o;
        o.toTraditional = toTraditional;
        o.toSimplified = !toTraditional;
        o.traditionalVariant = engine::TraditionalVariant::HongKong;
        OptionsForm f;
        loadOptionsIntoDialog(o, f);
        EXPECT_EQ(f.traditionalVariant, engine::TraditionalVariant::HongKong);
        EXPECT_EQ(traditionalVariantEnabled(f), toTraditional);
        // The choice is kept while it cannot be made, for when the conversion comes back.
        f.traditionalVariant = engine::TraditionalVariant::Taiwan;
        EXPECT_EQ(storeDialogIntoOptions(f, o).traditionalVariant,
                  engine::TraditionalVariant::Taiwan);
    }
}

// Every combination of the flags the dialog shows that a user can reach through it (the
// pairs normalised) comes back unchanged from load and store.
TEST(OptionsForm, StoreGivesBackWhatLoadShowed) {
    for (unsigned bits = 0; bits < (1u << 12); ++bits) {
        TypesetOptions o;
        o.trimParagraphs = bits & 1;
        o.indentParagraphs = bits & 2;
        o.fullWidthIndent = bits & 4;
        o.fixLineBreaks = bits & 8;
        o.blankLineBetween = (bits & 8) && (bits & 16);
        o.joinBrokenLines = (bits & 8) && (bits & 32);
        o.toTraditional = bits & 64;
        o.halfToFullWidth = bits & 128;
        o.fixPunctuation = bits & 256;
        o.stripTrailingNoise = bits & 512;
        o.copyAfterRun = bits & 1024;
        o.minimizeAfterRun = bits & 2048;
        o.headSignature = "sig";
        o.saveEditorState = true;
        TypesetOptions expected = o;
        // "全角" is stored also while disabled: from a fresh form it shows unselected.
        if (!o.indentParagraphs) expected.fullWidthIndent = false;
        EXPECT_EQ(loadAndStore(o), expected) << bits;
    }
}

TEST(OptionsForm, TheEdgeCases) {
    // joinBrokenLines alone: the dialog ticks "删除空段落", selects "段落之间无空行" and
    // stores fixLineBreaks on as well.
    TypesetOptions joinOnly;
    joinOnly.joinBrokenLines = true;
    OptionsForm f;
    loadOptionsIntoDialog(joinOnly, f);
    EXPECT_TRUE(f.paragraphs.checked && f.noBlankLine.checked && f.joinLines.checked);
    const TypesetOptions stored = storeDialogIntoOptions(f, joinOnly);
    EXPECT_TRUE(stored.fixLineBreaks && stored.joinBrokenLines);

    // Unticking "删除空段落" switches the four paragraph flags off whatever the radios show.
    TypesetOptions paragraphs;
    paragraphs.fixLineBreaks = paragraphs.twoBlankLinesBetween = paragraphs.joinBrokenLines = true;
    loadOptionsIntoDialog(paragraphs, f);
    f.paragraphs.checked = false;
    paragraphsClicked(f);
    EXPECT_TRUE(f.twoBlankLines.checked && !f.twoBlankLines.enabled && !f.joinLines.enabled);
    const TypesetOptions off = storeDialogIntoOptions(f, paragraphs);
    EXPECT_FALSE(off.fixLineBreaks || off.blankLineBetween || off.twoBlankLinesBetween ||
                 off.joinBrokenLines);

    // Ticking it again with no radio selected selects "段落之间无空行".
    OptionsForm fresh;
    loadOptionsIntoDialog(TypesetOptions{}, fresh);
    fresh.paragraphs.checked = true;
    paragraphsClicked(fresh);
    EXPECT_TRUE(fresh.noBlankLine.checked && fresh.noBlankLine.enabled);

    // Indentation off: "全角"/"半角" disabled, their selection kept and still stored.
    TypesetOptions noIndent = engine::defaultOptions();
    OptionsForm g;
    loadOptionsIntoDialog(noIndent, g);
    noIndent.indentParagraphs = false;
    noIndent.fullWidthIndent = false;
    loadOptionsIntoDialog(noIndent, g);
    EXPECT_FALSE(g.fullWidth.enabled || g.halfWidth.enabled);
    EXPECT_TRUE(g.fullWidth.checked);
    EXPECT_TRUE(storeDialogIntoOptions(g, noIndent).fullWidthIndent);
}

TEST(OptionsForm, Interlocks) {
    TypesetOptions o = engine::defaultOptions();
    o.fullWidthIndent = false;
    OptionsForm f;
    loadOptionsIntoDialog(o, f);
    // Unticking trimming unticks indentation and disables its radios.
    f.trim.checked = false;
    trimmingClicked(f);
    EXPECT_FALSE(f.indent.checked || f.fullWidth.enabled || f.halfWidth.enabled);
    // Ticking indentation again selects from the flag in force, trimming stays unticked.
    f.fullWidth.checked = true;
    f.halfWidth.checked = false;
    f.indent.checked = true;
    indentationClicked(f, o);
    EXPECT_TRUE(f.halfWidth.checked && !f.fullWidth.checked && f.halfWidth.enabled);
    EXPECT_FALSE(f.trim.checked);
    // Copy and cut after the run exclude each other.
    f.copyAfter.checked = true;
    copyAfterClicked(f);
    f.cutAfter.checked = true;
    cutAfterClicked(f);
    EXPECT_TRUE(f.cutAfter.checked && !f.copyAfter.checked);
    f.cutAfter.checked = false;
    cutAfterClicked(f);
    EXPECT_FALSE(f.cutAfter.checked || f.copyAfter.checked);
}

}  // namespace
}  // namespace lumetta::config
