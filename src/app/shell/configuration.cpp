// MainWindow's configuration family: reading config.ini into the window at start-up, writing
// it back at exit, restoring the defaults and, through the document, keeping the editor's
// text between sessions.
#include "app/chapters/chapterlist.h"
#include "app/desktop/desktopintegration.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/apptitle.h"
#include "app/shell/editor.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/mainwindow.h"
#include "app/shell/quickbars.h"
#include "app/shell/statusbar.h"
#include "core/config/optionsconfig.h"
#include "core/engine/chapterheadings.h"
#include "core/text/codec.h"

namespace lumetta::app {

// Applies the stored settings in a fixed order: plain values, then toggles, then option flags,
// then the version check, which may reset what was just applied, and last the option controls and
// the editing state. Each toggleX call flips a state, so it runs only when the stored value is on.
void MainWindow::loadConfiguration() {
    const config::IniFile file = m_config.read();
    m_loaded = config::readAppSettings(file);
    // Read as the standard forms, as a bad flag reads as off; told, since the next save
    // replaces it and it may be a value that a later version knows.
    if (const std::optional<std::string> unknown = config::unknownTraditionalVariant(file))
        showNotice(QStringLiteral("配置文件中“繁体字标准”的值“%1”无法识别，已改用标准繁体字。")
                       .arg(QString::fromStdString(text::gb18030ToUtf8(*unknown))));
    const config::AppSettings& s = m_loaded;
    m_options.signaturesEnabled = s.options.signaturesEnabled;
    m_commands.enterIndents->setChecked(s.enterIndents);
    setTickedQuietly(m_commands.checkForUpdates, s.checkForUpdates);
    applyEditorFont(s.font);
    m_options.headSignature = s.options.headSignature;
    m_options.tailSignature = s.options.tailSignature;
    if (s.alwaysOnTop) toggleAlwaysOnTop();
    if (s.oneKeyTypesetting) toggleOneKeyTypesetting();
    if (s.copyToTypeset) {
        toggleCopyToTypeset();
        showNotice(QStringLiteral("已打开复制即排版功能，您复制想要排版的文章后，可立即粘贴。"));
    }
    if (s.findReplaceBarShown) toggleFindReplaceBar();
    // setChecked, not the quiet form: its toggled signal is what passes the choice on to the
    // desktop integration.
    if (s.hideToTray) m_commands.hideToTray->setChecked(true);
    // One flip always, and a second when stored as hidden: a stored "shown" leaves the toolbar
    // flipped once from its starting state, and a stored "hidden" leaves it where it started.
    toggleToolbar();
    if (!s.toolbarShown) toggleToolbar();
    if (s.upperQuickBarShown) toggleUpperQuickBar();
    if (s.lowerQuickBarShown) toggleLowerQuickBar();
    if (s.options.saveEditorState) toggleEditingEnvironment();
    // Every on/off option listed by optionFlags is copied through its member pointer, so a flag
    // added to that list is loaded here without changing this loop.
    for (const engine::OptionFlag& flag : engine::optionFlags())
        m_options.*flag.member = s.options.*flag.member;
    m_options.traditionalVariant = s.options.traditionalVariant;
    m_options.chapterHeadingPattern = s.options.chapterHeadingPattern;
    // The built-in rule stands in for one that does not compile; said once, at start.
    if (const std::optional<std::string> error =
            engine::chapterHeadingPatternError(m_options.chapterHeadingPattern))
        showStatus(QStringLiteral("章节标题规则无效，已改用内置规则：%1")
                       .arg(QString::fromStdString(*error)));
    m_siteAddress = QString::fromStdString(s.siteAddress);

    // A file from another settings version is reset to defaults, on top of the values applied
    // above, then stamped with the current version, so that the next start does not reset again if
    // the write succeeds.
    if (s.version != config::kSettingsVersion) {
        restoreDefaults();
        m_config.update([](config::IniFile& file) {
            config::writeText(file, config::kVersionKey, config::kSettingsVersion);
        });
    }
    syncOptionControls();
    // Last, once saveEditorState holds its final value, which restoreDefaults above may have
    // changed.
    if (m_options.saveEditorState) m_document->restoreEnvironment(s.editing);
}

// Goes through update, so the counter is bumped in the file as it stands now, and the other keys
// are kept.
void MainWindow::countStart() {
    m_config.update(
        [](config::IniFile& file) { config::incrementCounter(file, config::kStartCounterKey); });
}

// editing is left unset here; saveConfiguration fills it. The size is stored as decimal text from
// m_sizeCache: 1024 by 768 becomes "1024" and "768".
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

void MainWindow::saveConfiguration() {
    config::AppSettings s = currentSettings();
    // The editing state is saved into config.ini's folder before the settings are written, so that
    // s.editing carries whatever saveEnvironment sets in it.
    if (m_options.saveEditorState)
        m_document->saveEnvironment(QString::fromStdString(m_config.path().parent_path().string()),
                                    s.editing);
    m_config.update([&s](config::IniFile& file) { config::writeAppSettings(file, s); });
    reportConfigError();
}

// Each toggle runs only when its state differs from the default, so from any state the method ends
// with the find bar hidden, all bars shown and copy-to-typeset off.
void MainWindow::restoreDefaults() {
    m_options = engine::defaultOptions(m_options);
    // Goes to the desktop integration directly, and the tick is set quietly, so
    // toggleOneKeyTypesetting does not run.
    m_desktop->setOneKeyTypesetting(false);
    setTickedQuietly(m_commands.oneKeyTypesetting, false);
    m_commands.hideToTray->setChecked(false);
    // Switched off whatever the window shows: under a suspension it is not on top for now.
    setAlwaysOnTop(this, false);
    setTickedQuietly(m_commands.alwaysOnTop, false);
    if (m_findReplaceBarShown) toggleFindReplaceBar();
    m_options.signaturesEnabled = false;
    if (!m_toolbarShown) toggleToolbar();
    if (!m_upperQuickBarShown) toggleUpperQuickBar();
    if (!m_lowerQuickBarShown) toggleLowerQuickBar();
    if (copyToTypesetOn()) toggleCopyToTypeset();
    applyLayout();
    showStatus(QStringLiteral("已启动默认设置"));
    applyEditorFont(config::EditorFont{});
    setTickedQuietly(m_commands.checkForUpdates, true);
    m_editor->setFocus();
    syncOptionControls();
}

void MainWindow::applyEditorFont(const config::EditorFont& font) {
    m_editorFont = font;
    m_editor->applyFont(font);
}

// A maximised window ignores the stored size. An empty width means no size was stored, and the
// window keeps its current size; "800" and "600" resize it to 800 by 600.
void MainWindow::restoreWindowGeometry(const config::AppSettings& s) {
    if (s.maximised) {
        showMaximized();
        return;
    }
    if (!s.windowWidth.empty())
        resize(std::atoi(s.windowWidth.c_str()), std::atoi(s.windowHeight.c_str()));
    showNormal();
}

}  // namespace lumetta::app
