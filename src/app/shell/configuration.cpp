// MainWindow's configuration family: reading config.ini into the window at start-up, writing
// it back at exit, restoring the defaults and keeping the editor's text between sessions.
#include <QFile>
#include <QTemporaryFile>

#include "config/optionsconfig.h"
#include "io/atomicfile.h"
#include "desktop/desktopintegration.h"
#include "shell/alwaysontop.h"
#include "shell/apptitle.h"
#include "shell/editor.h"
#include "shell/enginetext.h"
#include "shell/findreplacebar.h"
#include "shell/mainwindow.h"
#include "shell/quickbars.h"
#include "shell/statusbar.h"

namespace lumetta::app {

void MainWindow::LoadConfiguration() {
    m_loaded = config::readAppSettings(m_config.read());
    const config::AppSettings& s = m_loaded;
    m_options.signaturesEnabled = s.options.signaturesEnabled;
    m_commands.enterIndents->setChecked(s.enterIndents);
    setTickedQuietly(m_commands.checkForUpdates, s.checkForUpdates);
    applyEditorFont(s.font);
    m_options.headSignature = s.options.headSignature;
    m_options.tailSignature = s.options.tailSignature;
    if (s.alwaysOnTop) ToggleAlwaysOnTop();
    if (s.oneKeyTypesetting) toggleOneKeyTypesetting();
    if (s.copyToTypeset) {
        ToggleCopyToTypeset();
        showNotice(QStringLiteral("已打开复制即排版功能，您复制想要排版的文章后，可立即粘贴。"));
    }
    if (s.findReplaceBarShown) ToggleFindReplaceBar();
    if (s.hideToTray) setTickedQuietly(m_commands.hideToTray, true);
    ToggleToolbar();
    if (!s.toolbarShown) ToggleToolbar();
    if (s.upperQuickBarShown) ToggleUpperQuickBar();
    if (s.lowerQuickBarShown) ToggleLowerQuickBar();
    if (s.options.saveEditorState) ToggleEditingEnvironment();
    for (const engine::OptionFlag& flag : engine::optionFlags())
        m_options.*flag.member = s.options.*flag.member;
    m_siteAddress = QString::fromStdString(s.siteAddress);

    if (s.version != config::kSettingsVersion) {
        RestoreDefaults();
        m_config.update([](config::IniFile& file) {
            config::writeText(file, config::kVersionKey, config::kSettingsVersion);
        });
    }
    SyncOptionControls();
    if (m_options.saveEditorState) restoreEditingEnvironment(s.editing);
}

void MainWindow::CountStart() {
    m_config.update(
        [](config::IniFile& file) { config::incrementCounter(file, config::kStartCounterKey); });
}

config::AppSettings MainWindow::currentSettings() const {
    config::AppSettings s;
    s.oneKeyTypesetting = m_commands.oneKeyTypesetting->isChecked();
    s.wordWrap = m_commands.wordWrap->isChecked();
    s.findReplaceBarShown = m_findReplaceBarShown;
    s.checkForUpdates = m_commands.checkForUpdates->isChecked();
    s.copyToTypeset = copyToTypesetOn();
    s.enterIndents = m_commands.enterIndents->isChecked();
    s.font = m_editorFont;
    s.alwaysOnTop = m_commands.alwaysOnTop->isChecked();
    s.hideToTray = m_commands.hideToTray->isChecked();
    s.toolbarShown = m_toolbarShown;
    s.upperQuickBarShown = m_upperQuickBarShown;
    s.lowerQuickBarShown = m_lowerQuickBarShown;
    s.maximised = isMaximized();
    s.windowWidth = std::to_string(m_sizeCache.width());
    s.windowHeight = std::to_string(m_sizeCache.height());
    s.options = m_options;
    return s;
}

void MainWindow::SaveConfiguration() {
    config::AppSettings s = currentSettings();
    if (m_options.saveEditorState) saveEditingEnvironment(s);
    m_config.update([&s](config::IniFile& file) { config::writeAppSettings(file, s); });
    reportConfigError();
}

void MainWindow::RestoreDefaults() {
    m_options = engine::defaultOptions(m_options);
    m_desktop->setOneKeyTypesetting(false);
    setTickedQuietly(m_commands.oneKeyTypesetting, false);
    setTickedQuietly(m_commands.hideToTray, false);
    // Switched off whatever the window shows: under a suspension it is not on top for now.
    setAlwaysOnTop(this, false);
    setTickedQuietly(m_commands.alwaysOnTop, false);
    if (m_findReplaceBarShown) ToggleFindReplaceBar();
    m_options.signaturesEnabled = false;
    if (!m_toolbarShown) ToggleToolbar();
    if (!m_upperQuickBarShown) ToggleUpperQuickBar();
    if (!m_lowerQuickBarShown) ToggleLowerQuickBar();
    if (copyToTypesetOn()) ToggleCopyToTypeset();
    LayoutMainWindow();
    showStatus(QStringLiteral("已启动默认设置"));
    applyEditorFont(config::EditorFont{});
    setTickedQuietly(m_commands.checkForUpdates, true);
    m_editor->setFocus();
    SyncOptionControls();
}

void MainWindow::applyEditorFont(const config::EditorFont& font) {
    m_editorFont = font;
    m_editor->applyFont(font);
}

void MainWindow::restoreWindowGeometry(const config::AppSettings& s) {
    if (s.maximised) {
        showMaximized();
        return;
    }
    if (!s.windowWidth.empty())
        resize(std::atoi(s.windowWidth.c_str()), std::atoi(s.windowHeight.c_str()));
    showNormal();
}

void MainWindow::saveEditingEnvironment(config::AppSettings& s) {
    const QString folder = QString::fromStdString(m_config.path().parent_path().string());
    // Claim a new name first, then write it atomically, so that a failed write never leaves
    // half a text for the next start.
    QTemporaryFile claim(folder + QStringLiteral("/lumetta-editor-XXXXXX.txt"));
    claim.setAutoRemove(false);
    if (!claim.open()) {
        showStatus(QStringLiteral("编辑现场无法保存：%1").arg(claim.errorString()));
        return;
    }
    const QString path = claim.fileName();
    claim.close();
    std::string reason;
    if (!io::writeFileAtomically(QFile::encodeName(path).toStdString(), m_editor->engineText(),
                                 reason, io::Durability::Synced)) {
        showStatus(
            QStringLiteral("编辑现场无法保存：%1").arg(QString::fromLocal8Bit(reason.c_str())));
        QFile::remove(path);
        return;
    }
    s.editing.associatedFilePath = m_currentFilePath.toStdString();
    s.editing.textFilePath = path.toStdString();
    s.editing.firstVisibleLine = m_editor->firstVisibleLine();
    s.editing.caretPosition = m_editor->textCursor().selectionStart();
}

void MainWindow::restoreEditingEnvironment(const config::EditingEnvironment& e) {
    const QString path = QString::fromStdString(e.textFilePath);
    QFile file(path);
    QByteArray bytes;
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    setEditorText(
        fromEngineText(std::string_view(bytes.constData(), bytes.size())), [this, e, path] {
            QTextCursor caret = m_editor->textCursor();
            const int length = m_editor->document()->characterCount() - 1;
            caret.setPosition(static_cast<int>(std::clamp<long long>(e.caretPosition, 0, length)));
            m_editor->setTextCursor(caret);
            // After the caret, which scrolls to itself, so that the stored first line wins.
            const long long lines = m_editor->blockCount();
            if (e.firstVisibleLine >= 0 && e.firstVisibleLine <= lines)
                m_editor->scrollToFirstVisibleLine(static_cast<int>(e.firstVisibleLine));
            // An association without a path would title the window " - …": only a real path
            // counts. The file itself is not read: the editor keeps the saved working text.
            if (e.fileAssociated && !e.associatedFilePath.empty()) {
                m_currentFilePath = QString::fromStdString(e.associatedFilePath);
                showModifiedMark(false);
            }
            if (!path.isEmpty()) QFile::remove(path);
        });
}

}  // namespace lumetta::app
