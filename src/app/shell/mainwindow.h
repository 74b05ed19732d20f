#pragma once
// The main window: it owns the widgets, lays them out by the window's pixel rules and wires
// the commands to the objects that own the state: the Document (the edited text), the
// TypesetRunner (the engine), the ClipboardTypesetter and the DesktopIntegration (the tray
// and the system-wide keys). Each family of commands lives in a file of its own:
// configuration.cpp (load, save, defaults), documents.cpp (the file commands and undo),
// typesetrun.cpp (the typesetting run), clipboardtypesetting.cpp (copy-to-typeset),
// desktopcommands.cpp (the tray and trigger sources), editorcommands.cpp, quickbarcommands.cpp,
// texttoolcommands.cpp, mainwindow.cpp (creation, layout, window toggles, closing).

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QTextBrowser>
#include <QToolBar>
#include <functional>

#include "app/clipboard/clipboardtypesetter.h"
#include "app/document/document.h"
#include "app/shell/commands.h"
#include "app/shell/configfile.h"
#include "app/typesetting/afterrun.h"
#include "app/typesetting/rulesfile.h"
#include "core/config/appsettings.h"
#include "core/engine/typesetoptions.h"
#include "core/tools/textcommands.h"

namespace lumetta::app {

class Editor;
class StatusBar;
class UpperQuickBar;
class LowerQuickBar;
class FindReplaceBar;
class DesktopIntegration;
class SingleInstance;
class NewsBox;
class TypesetRunner;
class ChapterList;

class MainWindow : public QMainWindow, private ClipboardTypesetter::Target {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The creation handler: loads the configuration, counts the start, loads the file named
    // by `arguments` (joined with single spaces), shows the window with its stored geometry.
    void startUp(const QStringList& arguments);

    // --- the typesetting run
    // Starts a run on the editor's text, `afterRun` done once the result is in the editor (by
    // default what the options ask for). While the engine works, for the editor or a batch,
    // nothing is started or touched; the request is declined (false) and the status bar says
    // so.
    bool startTypesetRun();
    bool startTypesetRun(const AfterRun& afterRun);
    TypesetRunner& typesetRunner() const { return *m_runner; }
    void toggleOneKeyTypesetting();
    void clearEditor();

    // --- configuration
    void loadConfiguration();
    void saveConfiguration();
    void restoreDefaults();
    void countStart();
    // Asks the site for news now and every 100 s while the news box is hidden (no site: never).
    void startNewsCheck();
    void syncOptionControls();
    void openOptionsDialog();
    void openSignatureDialog();

    // --- editor commands, quick bars, find/replace
    void cutWholeText();
    void copyWholeText();
    void pasteWholeText();
    void quickHide();
    void chooseFont();
    // Replaces every occurrence of the bar's "将:" text, letters compared without regard to
    // case, by its "替换为:" text. An empty "将:" replaces nothing.
    void replaceAll();

    // --- window toggles
    void toggleAlwaysOnTop();
    void toggleToolbar();
    void toggleUpperQuickBar();
    void toggleLowerQuickBar();
    void toggleFindReplaceBar();
    void toggleCopyToTypeset();
    bool copyToTypesetOn() const;
    ClipboardTypesetter& clipboardTypesetter() const { return *m_clipboardTypesetter; }
    void toggleEditingEnvironment();
    void applyLayout();

    // --- the tray and the trigger sources
    void showEditorWindow();
    // Brings the window forward with the focus in the editor, out of the tray if it is there.
    void bringForward();
    // Takes the requests of later starts: files to open, the window, the clipboard.
    void takeRequestsFrom(SingleInstance* instance);
    DesktopIntegration& desktop() const { return *m_desktop; }

    // --- documents and the undo history
    void newDocument();
    void openDocument();
    // Opens `path` as "打开" does once a file has been chosen, asking about unsaved changes.
    void openFile(const QString& path);
    // Saves the text to its file (asking for a name when it has none). False when nothing was
    // saved and nothing will be: the dialog was cancelled or the write failed (the user has
    // been told). A long text is written on a thread; the document tells when it is in.
    bool saveDocument();
    // Reads the file as the editor's new text; a file that cannot be read or is binary leaves
    // the editor as it was and the user is told why.
    void loadFile(const QString& path);
    void undo();
    void redo();
    // Replaces the editor's whole text as one change (in steps for a long text); `done` runs
    // when the text is in.
    void setEditorText(const QString& text, std::function<void()> done = {});
    Document* document() const { return m_document; }

    engine::TypesetOptions& options() { return m_options; }
    const Commands& commands() const { return m_commands; }
    Editor* editor() const { return m_editor; }
    StatusBar* statusPanel() const { return m_statusBar; }
    UpperQuickBar* upperQuickBar() const { return m_upperQuickBar; }
    LowerQuickBar* lowerQuickBar() const { return m_lowerQuickBar; }
    FindReplaceBar* findReplaceBar() const { return m_findReplaceBar; }
    QToolBar* toolbar() const { return m_toolbar; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    bool startupCompleted() const { return m_startupCompleted; }
    QSize sizeCache() const { return m_sizeCache; }

signals:
    // Emitted when a run has finished and the window is idle again (tests wait for it).
    void typesetRunFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createWidgets();
    // Shows or hides one of the window's strips with its menu tick, and lays out again.
    void toggleStrip(bool& shown, QAction* tick, QWidget* strip);
    void connectCommands();
    void connectEditorCommands();
    void connectQuickBars();
    void chooseLineBreaks(bool fix, bool blankLine, bool twoBlankLines);
    void showEditorContextMenu(const QPoint& globalPosition);
    void connectTextTools();
    void connectWebCommands();
    void connectChapterList();
    // Replaces the whole text by what `tool` makes of it (engine form), as one change.
    // `alwaysInBackground` runs even a short text's rewriting on a thread of its own; `done`
    // runs once the result is in the editor.
    void rewriteWholeText(std::function<std::string(std::string_view)> tool,
                          bool alwaysInBackground = false, std::function<void()> done = {});
    void rewriteSelection(tools::LetterCase target);
    void convertScriptNow(tools::Script target);
    void showStatus(const QString& text);
    // A "友情提示" box. Those of start-up wait until the window is shown: a box before the
    // window would stand alone on the screen.
    void showNotice(const QString& text);
    void reportConfigError();
    config::AppSettings currentSettings() const;
    void applyEditorFont(const config::EditorFont& font);
    void restoreWindowGeometry(const config::AppSettings& settings);
    void connectTypesetRunner();
    void completeTypesetRun(const AfterRun& afterRun);
    // What the clipboard typesetter asks of the window.
    bool typesettingBusy() const override;
    void declineWhileBusy() override;
    void putText(const QString& text, std::function<void()> inEditor) override;
    bool typesetOntoClipboard() override;
    void showBalloon(const QString& html) override;
    void connectDesktop();
    void connectDocument();
    void updateTitle();
    void showModifiedMark(bool shown);
    Document::SaveResult trySave();
    // Runs `then` once a save under way has succeeded.
    void whenSaved(std::function<void()> then);
    // Asks whether to save changed text first; `proceed` runs unless the asking command must
    // stop (cancelled, or the save failed), once a save has succeeded.
    void settleUnsavedChanges(const QString& title, std::function<void()> proceed);
    void dropFiles(const QStringList& paths);
    void reportUnreadable(const QString& path, const QString& reason);
    // Gives the engine the rules of rules.txt as it is now, where the options use them.
    void refreshReplacementRules();

    engine::TypesetOptions m_options;
    TypesetRunner* m_runner = nullptr;
    ChapterList* m_chapterList = nullptr;  // follows the heading rule of m_options
    config::EditorFont m_editorFont;
    ConfigFile m_config;
    // The replacement rules beside config.ini, and what is wrong with them not told yet.
    RulesFile m_rulesFile{
        QString::fromStdString((m_config.path().parent_path() / "rules.txt").string())};
    QStringList m_untoldRuleProblems;
    config::AppSettings m_loaded;  // as read at start-up
    QString m_siteAddress;

    Commands m_commands{};
    QWidget* m_client = nullptr;
    QToolBar* m_toolbar = nullptr;
    UpperQuickBar* m_upperQuickBar = nullptr;
    Editor* m_editor = nullptr;
    FindReplaceBar* m_findReplaceBar = nullptr;
    LowerQuickBar* m_lowerQuickBar = nullptr;
    StatusBar* m_statusBar = nullptr;
    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_loadingLabel = nullptr;
    QLabel* m_advertisement = nullptr;  // `广告`
    QTextBrowser* m_newsBox = nullptr;  // `超文本浏览框1`, shown once the site supplies news
    NewsBox* m_news = nullptr;          // fills m_newsBox and says whether it is shown

    bool m_toolbarShown = false;
    bool m_upperQuickBarShown = false;
    bool m_lowerQuickBarShown = false;
    bool m_findReplaceBarShown = false;
    bool m_startupCompleted = false;
    QStringList m_startupNotices;
    QSize m_sizeCache;
    Document* m_document = nullptr;

    QString m_coverText;  // what quick hide swaps with the editor's text
    ClipboardTypesetter* m_clipboardTypesetter = nullptr;
    DesktopIntegration* m_desktop = nullptr;
    bool engineBusy() const;
    // The document's busy(): commands that read or replace the whole text must wait, or they
    // would see or save half of it.
    bool textBusy() const;
    // Says in the status bar that the command must wait, when it must.
    bool declineWhileTextBusy();
    bool m_closeWhenRunEnds = false;
    QElapsedTimer m_clock;
};

}  // namespace lumetta::app
