/*
 * Mirrors TypesetOptions into the OptionsForm values and back, and applies the interlocks the
 * dialog runs after a click. loadOptionsIntoDialog derives radio selections and enabled states
 * from the option flags. storeDialogIntoOptions writes them into a copy of the current options, so
 * fields the form lacks pass through unchanged. The paragraph group carries the main rule:
 * fixLineBreaks, blankLineBetween, twoBlankLinesBetween and joinBrokenLines are kept only while
 * "paragraphs" is checked, and either blank-line choice implies fixLineBreaks.
 */
#include "core/config/optionsform.h"

namespace lumetta::config {

namespace {

// Both width radios follow `indent` for enabled; with indentation off it returns before touching
// checked, so the previous selection stays.
void showIndentation(OptionsForm& f, bool indent, bool fullWidthIndent) {
    f.fullWidth.enabled = f.halfWidth.enabled = indent;
    if (!indent) return;
    f.fullWidth.checked = fullWidthIndent;
    f.halfWidth.checked = !fullWidthIndent;
}

// Changes only enabled; the checked states stay as they were.
void enableParagraphControls(OptionsForm& f, bool on) {
    for (Choice* control : {&f.noBlankLine, &f.oneBlankLine, &f.twoBlankLines, &f.joinLines})
        control->enabled = on;
}

}  // namespace

void loadOptionsIntoDialog(const engine::TypesetOptions& o, OptionsForm& f) {
    f.trim.checked = o.trimParagraphs;
    f.indent.checked = o.indentParagraphs;
    showIndentation(f, o.indentParagraphs, o.fullWidthIndent);

    // Any of these three flags turns the group on; "no blank line" is selected when neither
    // blank-line flag is set.
    if (o.fixLineBreaks || o.blankLineBetween || o.twoBlankLinesBetween) {
        enableParagraphControls(f, true);
        f.paragraphs.checked = true;
        f.joinLines.checked = o.joinBrokenLines;
        f.noBlankLine.checked = !o.blankLineBetween && !o.twoBlankLinesBetween;
        f.oneBlankLine.checked = o.blankLineBetween;
        f.twoBlankLines.checked = o.twoBlankLinesBetween;
    } else {
        f.paragraphs.checked = false;
        enableParagraphControls(f, false);
        // joinBrokenLines alone still shows the group: "paragraphs", "no blank line" and "join
        // lines" are checked. Stored back, that form gives fixLineBreaks set as well.
        if (o.joinBrokenLines) {
            f.paragraphs.checked = true;
            enableParagraphControls(f, true);
            f.noBlankLine.checked = true;
            f.oneBlankLine.checked = f.twoBlankLines.checked = false;
            f.joinLines.checked = true;
        }
    }

    f.traditional.checked = o.toTraditional;
    f.simplified.checked = o.toSimplified;
    // "No conversion" is derived, selected when neither direction is on.
    f.noScript.checked = !o.toTraditional && !o.toSimplified;
    f.traditionalVariant = o.traditionalVariant;
    f.halfToFull.checked = o.halfToFullWidth;
    f.fullToHalf.checked = o.fullToHalfWidth;
    f.noWidth.checked = !o.halfToFullWidth && !o.fullToHalfWidth;
    f.fixPunctuation.checked = o.fixPunctuation;
    f.fixQuotes.checked = o.fixQuotes;
    f.stripLeading.checked = o.stripLeadingNoise;
    f.stripTrailing.checked = o.stripTrailingNoise;
    f.indentBlank.checked = o.indentBlankLines;
    f.copyAfter.checked = o.copyAfterRun;
    f.cutAfter.checked = o.cutAfterRun;
    f.minimize.checked = o.minimizeAfterRun;
    f.keepChapterHeadings.checked = o.keepChapterHeadings;
    f.latinSpaceAtJoins.checked = o.latinSpaceAtJoins;
    f.spaceCjkLatin.checked = o.spaceBetweenChineseAndLatin;
    f.cornerQuotes.checked = o.cornerQuotes;
    f.replacementRules.checked = o.applyReplacementRules;
}

engine::TypesetOptions storeDialogIntoOptions(const OptionsForm& f, engine::TypesetOptions o) {
    o.trimParagraphs = f.trim.checked;
    o.indentParagraphs = f.indent.checked;
    // Taken from the radio even when it is disabled, so a hidden selection still reaches the
    // options.
    o.fullWidthIndent = f.fullWidth.checked;
    o.fixLineBreaks = f.noBlankLine.checked;
    o.blankLineBetween = f.oneBlankLine.checked;
    o.twoBlankLinesBetween = f.twoBlankLines.checked;
    // Example: "one blank line" selected gives blankLineBetween and fixLineBreaks both true,
    // though noBlankLine is unchecked.
    if (o.blankLineBetween || o.twoBlankLinesBetween) o.fixLineBreaks = true;
    o.joinBrokenLines = f.joinLines.checked;
    // With "paragraphs" unticked, the four flags are cleared whatever the disabled radios still
    // hold.
    if (!f.paragraphs.checked)
        o.fixLineBreaks = o.blankLineBetween = o.twoBlankLinesBetween = o.joinBrokenLines = false;
    o.toTraditional = f.traditional.checked;
    o.toSimplified = f.simplified.checked;
    // Copied even while the combo box is disabled.
    o.traditionalVariant = f.traditionalVariant;
    o.fullToHalfWidth = f.fullToHalf.checked;
    o.halfToFullWidth = f.halfToFull.checked;
    o.fixPunctuation = f.fixPunctuation.checked;
    o.fixQuotes = f.fixQuotes.checked;
    o.stripLeadingNoise = f.stripLeading.checked;
    o.stripTrailingNoise = f.stripTrailing.checked;
    o.indentBlankLines = f.indentBlank.checked;
    o.copyAfterRun = f.copyAfter.checked;
    o.cutAfterRun = f.cutAfter.checked;
    o.minimizeAfterRun = f.minimize.checked;
    o.keepChapterHeadings = f.keepChapterHeadings.checked;
    o.latinSpaceAtJoins = f.latinSpaceAtJoins.checked;
    o.spaceBetweenChineseAndLatin = f.spaceCjkLatin.checked;
    o.cornerQuotes = f.cornerQuotes.checked;
    o.applyReplacementRules = f.replacementRules.checked;
    return o;
}

bool traditionalVariantEnabled(const OptionsForm& f) {
    return f.traditional.checked && f.traditional.enabled;
}

// The width radio is chosen from the options in force, so unticking and reticking does not keep a
// width picked in the dialog since.
void indentationClicked(OptionsForm& f, const engine::TypesetOptions& o) {
    // Selected from the flag in force, not from what the dialog showed before.
    showIndentation(f, f.indent.checked, o.fullWidthIndent);
}

void trimmingClicked(OptionsForm& f) {
    // Acts only when trimming has just been unticked while indentation is ticked: indentation is
    // unticked and its width radios are disabled, with their selection kept.
    if (f.trim.checked || !f.indent.checked) return;
    f.indent.checked = false;
    f.fullWidth.enabled = f.halfWidth.enabled = false;
}

void paragraphsClicked(OptionsForm& f) {
    enableParagraphControls(f, f.paragraphs.checked);
    // Turning the group on with no radio selected picks "no blank line", so exactly one radio is
    // checked.
    if (f.paragraphs.checked && !f.noBlankLine.checked && !f.oneBlankLine.checked &&
        !f.twoBlankLines.checked)
        f.noBlankLine.checked = true;
}

void copyAfterClicked(OptionsForm& f) {
    // Clears the other box whichever way this one changed, so at most one of the two stays ticked.
    f.cutAfter.checked = false;
}

void cutAfterClicked(OptionsForm& f) {
    f.copyAfter.checked = false;
}

}  // namespace lumetta::config
