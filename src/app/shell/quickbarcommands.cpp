// MainWindow's options family: the quick-bar buttons and radios that switch typesetting
// options directly, the line-break menu of "合并换行", the options dialog, the "说明" notice
// of copy-to-typeset, and syncOptionControls, which makes all of them show the options in force.
#include <QCursor>

#include "app/chapters/chapterlist.h"
#include "app/dialogs/optionsdialog.h"
#include "app/dialogs/signaturedialog.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/mainwindow.h"
#include "app/shell/quickbars.h"
#include "app/web/mousebuttonaction.h"
#include "core/config/appsettings.h"

namespace lumetta::app {

void MainWindow::syncOptionControls() {
    // Normalises first, so the chapter list and every control show the options as they will be
    // used, not as some control last set them.
    config::normaliseOptions(m_options);
    const engine::TypesetOptions& o = m_options;
    m_chapterList->setHeadingRule(o.chapterHeadingPattern);
    m_upperQuickBar->showOptions(o);
    m_lowerQuickBar->showOptions(o);
    // singleBreak is the fallback tick. No line-break option set means keepBreaks, and two blank
    // lines wins over one. For example, fix, blankLine and twoBlankLines all true tick
    // tripleBreak.
    QAction* ticked = m_commands.singleBreak;
    if (!o.fixLineBreaks && !o.blankLineBetween && !o.twoBlankLinesBetween)
        ticked = m_commands.keepBreaks;
    else if (o.twoBlankLinesBetween)
        ticked = m_commands.tripleBreak;
    else if (o.blankLineBetween)
        ticked = m_commands.doubleBreak;
    // Unblocked: the exclusive group unticks the others (only `triggered` acts on them).
    ticked->setChecked(true);
    setTickedQuietly(m_commands.saveEditingState, o.saveEditorState);
}

void MainWindow::openOptionsDialog() {
    // The callbacks let the dialog restore defaults through this window and read m_options as they
    // stand after that.
    OptionsDialog dialog(
        this, m_options, [this] { restoreDefaults(); }, [this] { return m_options; });
    dialog.enableRulesEditing(m_rulesFile.path(), [this] { return m_document->plainText(); });
    // A cancelled dialog leaves m_options untouched. Acceptance replaces them whole and re-syncs
    // the controls.
    if (dialog.exec() != QDialog::Accepted) return;
    m_options = dialog.chosenOptions();
    syncOptionControls();
}

void MainWindow::openSignatureDialog() {
    SignatureDialog dialog(this, fromEngineText(m_options.headSignature),
                           fromEngineText(m_options.tailSignature), m_options.signaturesEnabled,
                           [this](bool on) {
                               m_options.signaturesEnabled = on;
                               syncOptionControls();
                           });
    dialog.exec();
    // Every way of closing keeps the texts.
    m_options.headSignature = toEngineText(dialog.headSignature());
    m_options.tailSignature = toEngineText(dialog.tailSignature());
    syncOptionControls();
}

void MainWindow::chooseLineBreaks(bool fix, bool blankLine, bool twoBlankLines) {
    m_options.fixLineBreaks = fix;
    m_options.blankLineBetween = blankLine;
    m_options.twoBlankLinesBetween = twoBlankLines;
    // joinBrokenLines is only kept with fixLineBreaks on. The join button below keeps the same
    // rule from the other side.
    if (!fix) m_options.joinBrokenLines = false;
    syncOptionControls();
}

void MainWindow::connectQuickBars() {
    UpperQuickBar* upper = m_upperQuickBar;
    LowerQuickBar* lower = m_lowerQuickBar;
    engine::TypesetOptions& o = m_options;
    // Each control changes the options, then every control shows them again.
    const auto onToggle = [this](QAbstractButton* button, auto change) {
        connect(button, &QAbstractButton::toggled, this, [this, change](bool pressed) {
            change(pressed);
            syncOptionControls();
        });
    };
    // One button drives two options together: trimming and indenting.
    onToggle(upper->indentButton,
             [&o](bool pressed) { o.trimParagraphs = o.indentParagraphs = pressed; });
    onToggle(upper->noiseButton,
             [&o](bool pressed) { o.stripLeadingNoise = o.stripTrailingNoise = pressed; });
    onToggle(upper->joinLinesButton, [this, &o](bool pressed) {
        o.joinBrokenLines = pressed;
        // Pressing join while fixing is off first chooses the single-break layout, so joining
        // never stands without fixing.
        if (pressed && !o.fixLineBreaks) chooseLineBreaks(true, false, false);
    });
    // The button only mirrors the line-break options; pressing it offers the menu.
    connect(upper->lineBreaksButton, &QAbstractButton::clicked, this, [this] {
        syncOptionControls();
        m_commands.lineBreakMenu->popup(QCursor::pos());
    });
    // Syncs before reading o, so the emptiness test and the flip see normalised options.
    connect(upper->signaturesButton, &QAbstractButton::clicked, this, [this, &o] {
        syncOptionControls();
        // With no signature written there is nothing to switch on: write them first.
        if (o.headSignature.empty() && o.tailSignature.empty()) {
            openSignatureDialog();
            return;
        }
        o.signaturesEnabled = !o.signaturesEnabled;
        syncOptionControls();
    });
    connect(m_commands.signatures, &QAction::triggered, this, &MainWindow::openSignatureDialog);
    connect(m_commands.typesetOptions, &QAction::triggered, this, &MainWindow::openOptionsDialog);
    connect(m_commands.singleBreak, &QAction::triggered, this,
            [this] { chooseLineBreaks(true, false, false); });
    connect(m_commands.doubleBreak, &QAction::triggered, this,
            [this] { chooseLineBreaks(true, true, false); });
    connect(m_commands.tripleBreak, &QAction::triggered, this,
            [this] { chooseLineBreaks(true, false, true); });
    connect(m_commands.keepBreaks, &QAction::triggered, this,
            [this] { chooseLineBreaks(false, false, false); });

    // Unchanged clears both flags, and the other two radios set exactly one, so the radios never
    // leave both conversions on.
    const auto onChosen = [this](QRadioButton* radio, bool traditional, bool simplified) {
        connect(radio, &QRadioButton::clicked, this, [this, traditional, simplified] {
            m_options.toTraditional = traditional;
            m_options.toSimplified = simplified;
            syncOptionControls();
        });
    };
    onChosen(lower->traditionalRadio, true, false);
    onChosen(lower->simplifiedRadio, false, true);
    onChosen(lower->unchangedRadio, false, false);
    // Copy and cut after a run exclude each other: pressing one clears the other, while releasing
    // one clears only itself.
    onToggle(lower->copyAfterRunButton, [&o](bool pressed) {
        o.copyAfterRun = pressed;
        if (pressed) o.cutAfterRun = false;
    });
    onToggle(lower->cutAfterRunButton, [&o](bool pressed) {
        o.cutAfterRun = pressed;
        if (pressed) o.copyAfterRun = false;
    });
    onToggle(lower->minimizeButton, [&o](bool pressed) { o.minimizeAfterRun = pressed; });
    // The notice opens on a left-button press on the label, not on a release or a click.
    onLeftMouseButton(lower->explanationLabel, QEvent::MouseButtonPress, [this] {
        showInformation(
            this, QStringLiteral("复制即排版介绍"),
            QStringLiteral(
                "　　选中复制即排版后，软件会实时监控你系统的剪切板，当你复制了一段文字　\n"
                "或者一篇文章后，软件会立即将该段文字按照软件设置好的方式进行排版，并自\n"
                "动保存回剪切板。这时你直接粘贴即可。"));
    });
}

}  // namespace lumetta::app
