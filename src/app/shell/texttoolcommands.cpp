// MainWindow's text-tool family: the one-shot commands of the submenu "排版小工具" that
// rewrite the editor's text without typesetting it. The rewriting itself is the core's.
#include <QCursor>

#include "app/shell/backgroundwork.h"
#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/mainwindow.h"
#include "app/shell/quickbars.h"
#include "app/shell/statusbar.h"
#include "app/tools/randomstringwindow.h"
#include "app/tools/statisticswindow.h"
#include "core/batch/htmltotext.h"
#include "core/engine/scriptconversion.h"
#include "core/tools/textcommands.h"

namespace lumetta::app {

namespace {

// Texts from this length on are rewritten on a thread of their own.
constexpr qsizetype kLongText = 2 << 20;

}  // namespace

// The tool runs on the whole plain text. The editor is only touched when the result differs, so a
// no-op adds no edit, and done runs in either case.
void MainWindow::rewriteWholeText(std::function<std::string(std::string_view)> tool,
                                  bool alwaysInBackground, std::function<void()> done) {
    if (declineWhileTextBusy()) return;
    const QString text = m_document->plainText();
    // The text is captured by value and the tool is moved in, so a background run works on its own
    // copy rather than on the document.
    const auto rewrite = [text, tool = std::move(tool)] {
        return fromEngineText(tool(toEngineText(text)));
    };
    const auto put = [this, text, done = std::move(done)](const QString& result) {
        if (result != text)
            setEditorText(result, done);
        else if (done)
            done();
    };
    // QString::size counts UTF-16 units, so any text of 2,097,152 units or more is rewritten on a
    // background thread, as is any call that asks for it.
    if (!alwaysInBackground && text.size() < kLongText) {
        put(rewrite());
        return;
    }
    // Nothing may start or change the text until the result is in.
    setEnabled(false);
    // The window is enabled again before put, so setEditorText runs on a usable window.
    runInBackground(this, rewrite, [this, put](const QString& result) {
        setEnabled(true);
        put(result);
    });
}

// With nothing selected this does nothing, so it never falls back to the whole text.
void MainWindow::rewriteSelection(tools::LetterCase target) {
    QTextCursor selection = m_editor->textCursor();
    if (!selection.hasSelection()) return;
    // selectedText marks paragraph breaks with U+2029. They become line feeds so the converter
    // sees ordinary lines, and insertText turns them back into blocks.
    const QString selected =
        selection.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Replacing the selection is an ordinary edit: it enters the undo history.
    selection.insertText(fromEngineText(tools::convertLetterCase(toEngineText(selected), target)));
}

// A converter that cannot load ends the command with a status message, leaving the text untouched.
void MainWindow::convertScriptNow(tools::Script target) {
    // Only the converter asked for: loading one takes tens of milliseconds.
    const bool available =
        target == tools::Script::Traditional
            ? engine::traditionalConversionAvailable(engine::TraditionalVariant::Standard)
            : engine::simplifiedConversionAvailable();
    if (!available) {
        showStatus(QStringLiteral("简繁转换不可用：OpenCC 无法载入"));
        return;
    }
    rewriteWholeText(
        [target](std::string_view text) { return tools::convertScriptNow(text, target); });
    // The notice is converted with an explicit size because a string_view need not end in a null.
    const std::string_view notice = tools::scriptConvertedNotice(target);
    showStatus(QString::fromUtf8(notice.data(), static_cast<qsizetype>(notice.size())));
}

void MainWindow::connectTextTools() {
    const Commands& c = m_commands;
    connect(c.statistics, &QAction::triggered, this, [this] {
        if (declineWhileTextBusy()) return;
        // Each tool window is modal and lives on the stack, so it is destroyed when exec returns.
        // The statistics window gets the editor's text as of the click.
        StatisticsWindow window(this, m_editor->engineText());
        window.exec();
    });
    connect(c.randomStrings, &QAction::triggered, this, [this] {
        if (declineWhileTextBusy()) return;
        // The random string is appended to the end of the whole text through setEditorText, not
        // inserted at the cursor.
        RandomStringWindow window(this, [this](const QString& random) {
            setEditorText(m_editor->toPlainText() + random);
        });
        window.exec();
    });
    connect(m_upperQuickBar->toolsButton, &QAbstractButton::clicked, this,
            [this] { m_commands.toolsMenu->popup(QCursor::pos()); });
    // Only plain function pointers fit here. Each one converts to the std::function that
    // rewriteWholeText takes, with the default background choice and no done callback.
    const auto whole = [this](QAction* action, std::string (*tool)(std::string_view)) {
        connect(action, &QAction::triggered, this, [this, tool] { rewriteWholeText(tool); });
    };
    whole(c.removeHtml, &batch::htmlToTextOfLines);
    whole(c.removeForumCodes, &tools::removeBracketedCodes);
    whole(c.removeBlankLines, &tools::removeBlankLines);
    whole(c.removeSpaces, &tools::removeHalfWidthSpaces);
    // The busy check runs before the "please wait" status, so a refusal message is not
    // overwritten. done restores "就绪" even when the text came back unchanged.
    connect(c.removeLeadingSpaces, &QAction::triggered, this, [this] {
        if (declineWhileTextBusy()) return;
        showStatus(QStringLiteral("正在删除段首空格，请稍候……"));
        // Always on a thread of its own: the status text shows while it works.
        rewriteWholeText(&tools::removeParagraphLeadingSpaces, true,
                         [this] { showStatus(QStringLiteral("就绪")); });
    });
    connect(c.toTraditionalNow, &QAction::triggered, this,
            [this] { convertScriptNow(tools::Script::Traditional); });
    connect(c.toSimplifiedNow, &QAction::triggered, this,
            [this] { convertScriptNow(tools::Script::Simplified); });
    // The whole-text case commands pass lambdas, because the letter case must be bound in; the
    // selection variants below edit only the selection.
    connect(c.allToSmall, &QAction::triggered, this, [this] {
        rewriteWholeText([](std::string_view text) {
            return tools::convertLetterCase(text, tools::LetterCase::Small);
        });
    });
    connect(c.allToCapital, &QAction::triggered, this, [this] {
        rewriteWholeText([](std::string_view text) {
            return tools::convertLetterCase(text, tools::LetterCase::Capital);
        });
    });
    connect(c.selectionToSmall, &QAction::triggered, this,
            [this] { rewriteSelection(tools::LetterCase::Small); });
    connect(c.selectionToCapital, &QAction::triggered, this,
            [this] { rewriteSelection(tools::LetterCase::Capital); });
}

}  // namespace lumetta::app
