/*
 * Tests the batch typesetting window: that it opens in place of the main window, its layout, how
 * files are added by drop and by dialog, removal and the popup menu, and the outcomes of a run,
 * meaning encodings, merged output, unreadable and unwritable files, and writes stopped halfway.
 * It also tests how a batch run and the editor's run keep each other out. Every test gets a fresh
 * started window, a temporary folder and the batch window opened by its command. runBatch sets the
 * output folder, clicks start and waits for batchFinished, while ShownWindows notes what each
 * dialog or message box showed at the moment it appeared.
 */
#include "app/batch/batchwindow.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "app/batch/batchfilelistview.h"
#include "app/platform/addressopener.h"
#include "app/shell/editor.h"
#include "core/engine/typeset.h"
#include "core/text/codec.h"
#include "filesizelimit.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

namespace {

using testing::control;

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    // QVERIFY2 returns from the function it is in, so this helper returns void and a failed open
    // ends only the write, not the caller.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string readFile(const QString& path) {
    QFile file(path);
    // The marker keeps a missing output apart from an empty one, which reads as "".
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

// Drags `paths` onto `target` and drops them there; false when the target refused the drag.
bool dropFiles(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    // Every drop also carries a non-local URL. The tests still expect the drop to be accepted,
    // with only the local paths listed.
    urls << QUrl(QStringLiteral("https://example.invalid/remote.txt"));
    data.setUrls(urls);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the drag-enter would never receive a real drop, so none is sent.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QStringList column(const BatchFileListView& list, int index) {
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(index);
    return texts;
}

// What the windows that opened showed, seen the moment they appeared (before the answerer
// answers them): titles of message boxes and file dialogs, a file dialog's folder and filters,
// and whatever `atMessage` notes when a message box appears.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    QStringList fileDialogTitles;
    QString fileDialogFolder;
    QStringList fileDialogFilters;
    std::function<void()> atMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only Show events count, and returning false passes each one on, so the dialogs behave as
        // they would without the filter.
        if (event->type() != QEvent::Show) return false;
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            fileDialogTitles << dialog->windowTitle();
            fileDialogFolder = dialog->directory().absolutePath();
            fileDialogFilters = dialog->nameFilters();
        } else if (qobject_cast<QMessageBox*>(watched) && atMessage) {
            atMessage();
        }
        return false;
    }
};

// An input with the look of copied web text: hard-wrapped lines, stray spaces.
const std::string kChineseLines =
    "  第一段的文字，被硬换行\n截断了。\n\n第二段：也是中文，还有 ASCII words 与 2024 年。\n";

// The engine's result for `utf8` under `options`, as the run must write it.
std::string typesetReference(const std::string& utf8, const engine::TypesetOptions& options) {
    // The reference follows the same steps as the run: detect the input's format, decode it, then
    // typeset it with a fresh engine state and silent progress.
    const text::TextFormat format = text::detectFormat(utf8);
    engine::EngineState state;
    engine::SilentProgress silent;
    return engine::typesetText(text::decodeText(utf8, format), options, state, silent, true);
}

}  // namespace

class BatchWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::StartedWindow> started;
    std::unique_ptr<QTemporaryDir> files;
    // A QPointer becomes null when the window is deleted, which opensInPlaceOfTheMainWindow uses
    // to see that closing destroys the window.
    QPointer<BatchWindow> batch;

    MainWindow& mainWindow() { return *started->window; }
    BatchFileListView& list() { return *batch->fileList(); }
    QString inputPath(const QString& name) const { return files->filePath(name); }
    // The folders "out/a/b" do not exist when a test starts, so a run that writes there has to
    // make them.
    QString outputFolder() const { return files->filePath(QStringLiteral("out/a/b")); }
    QString outputPath(const QString& name) const { return outputFolder() + "/" + name; }
    QPushButton* button(const char* caption) { return control<QPushButton>(*batch, caption); }
    QLineEdit* folderBox() { return control<QLineEdit>(*batch, "目录编辑框1"); }
    QCheckBox* mergeBox() { return control<QCheckBox>(*batch, "将所有文件合并成一个文件"); }

    QString makeInput(const QString& name, const std::string& bytes) {
        writeFile(inputPath(name), bytes);
        return inputPath(name);
    }

    // Starts the run into `outputFolder()`, does `meanwhile` and waits for the run's end (the
    // message answered).
    void runBatch(const std::function<void()>& meanwhile = {}) {
        folderBox()->setText(outputFolder());
        // The spy exists before the click, so a finish that comes during the click is still
        // counted.
        QSignalSpy finished(batch.data(), &BatchWindow::batchFinished);
        button("开始批量排版(&B)")->click();
        // Right after the click the run is still going: it can only end once the event loop turns.
        QVERIFY(batch->running());
        if (meanwhile) meanwhile();
        // Waiting on the spy turns the event loop, so the run can proceed and its final message
        // can be answered. The run is allowed 60 seconds.
        QVERIFY(finished.wait(60000));
    }

private slots:
    void init() {
        started = std::make_unique<testing::StartedWindow>();
        files = std::make_unique<QTemporaryDir>();
        started->window->commands().batchTypesetting->trigger();
        // The batch window is a child of the main window, so findChild reaches it from there.
        batch = started->window->findChild<BatchWindow*>();
        QVERIFY(batch);
    }

    void cleanup() {
        // The windows go first, then the temporary folder with every input and output in it.
        started.reset();
        files.reset();
    }

    void opensInPlaceOfTheMainWindow() {
        QVERIFY(batch->isVisible());
        QVERIFY(!mainWindow().isVisible());
        QCOMPARE(batch->windowTitle(), QStringLiteral("批量排版(暂时只支持ANSI编码)"));
        // The private config.ini lies outside the program's folder: its folder is the portable
        // home of the default output folder, which the window makes at once.
        const QString folder = QDir(started->config.folder()).filePath("批量排版默认文件夹");
        QCOMPARE(folderBox()->text(), folder);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(column(list(), 0), QStringList());

        QVERIFY(batch->close());
        // Closing schedules a deferred delete. Running the posted deletes now lets the QPointer
        // turn null before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!batch);
        QVERIFY(mainWindow().isVisible());
    }

    void controlsAreWholeAndApart() {
        QList<QWidget*> row;
        for (const char* name : {"添加文件(&A)", "清空列表(&C)", "排版设置选项(&O)",
                                 "将所有文件合并成一个文件", "开始批量排版(&B)"})
            row << control<QWidget>(*batch, name);
        for (QWidget* each : row) {
            QVERIFY2(each->width() >= each->sizeHint().width(), qPrintable(each->objectName()));
            QVERIFY2(batch->rect().contains(each->geometry()), qPrintable(each->objectName()));
        }
        for (int i = 1; i < row.size(); ++i)
            QVERIFY2(row[i - 1]->geometry().right() < row[i]->x(),
                     qPrintable(row[i]->objectName()));
        const QWidget* folderButton = control<QWidget>(*batch, "目录");
        QVERIFY(batch->rect().contains(folderButton->geometry()));
        QVERIFY(folderBox()->geometry().right() < folderButton->x());
        // Idle, the progress area lies below the window's edge.
        QVERIFY(control<QWidget>(*batch, "进度区")->y() >= batch->height());
    }

    void optionsButtonOpensTheOptionsDialog() {
        QString shownTitle;
        QTimer poll;
        // The options dialog runs modally inside click(), so a 10 ms poll catches it there. The
        // object-name check skips any other modal window. If the dialog never appears, shownTitle
        // stays empty and the comparison fails.
        connect(&poll, &QTimer::timeout, [&shownTitle] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QStringLiteral("OptionsDialog")) return;
            shownTitle = dialog->windowTitle();
            dialog->reject();
        });
        poll.start(10);
        button("排版设置选项(&O)")->click();
        QCOMPARE(shownTitle, QStringLiteral("排版时将执行以下选中的过程:"));
    }

    void dropsAddAcceptedFilesOnce_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("window") << QString();
        QTest::newRow("list") << QStringLiteral("播放列表框");
        QTest::newRow("output-folder box") << QStringLiteral("目录编辑框1");
    }

    void dropsAddAcceptedFilesOnce() {
        QFETCH(QString, target);
        // An empty target means the window itself. A view takes mouse and drop events on its
        // viewport, so the drop is sent there instead.
        QWidget* on = target.isEmpty() ? static_cast<QWidget*>(batch.data())
                                       : control<QWidget>(*batch, target.toUtf8().constData());
        if (auto* view = qobject_cast<QAbstractItemView*>(on)) on = view->viewport();
        const QString folderText = folderBox()->text();
        // Accepted are .txt, .html and .htm in any letter case. "d.text" and "f" are refused, and
        // the repeated "a.txt" is listed once. None of these files exists on disk; a drop needs
        // only the paths.
        const QStringList dropped{inputPath("a.txt"),  inputPath("B.TXT"), inputPath("c.Html"),
                                  inputPath("d.text"), inputPath("e.htm"), inputPath("f"),
                                  inputPath("a.txt")};
        QVERIFY(dropFiles(on, dropped));
        QCOMPARE(column(list(), 0), (QStringList{inputPath("a.txt"), inputPath("B.TXT"),
                                                 inputPath("c.Html"), inputPath("e.htm")}));
        QCOMPARE(column(list(), 1), (QStringList{"a.txt", "B.TXT", "c.Html", "e.htm"}));
        QCOMPARE(column(list(), 2), (QStringList{"纯文本", "纯文本", "网页文件", "网页文件"}));
        QCOMPARE(column(list(), 3), (QStringList{"等待", "等待", "等待", "等待"}));
        // Dropping onto the folder box adds files to the list and leaves the box's text alone.
        QCOMPARE(folderBox()->text(), folderText);
        // A path is a duplicate only as a whole: the same name in another folder is another file.
        QVERIFY(dropFiles(on, {inputPath("a.txt"), inputPath("sub/a.txt")}));
        QCOMPARE(column(list(), 0).size(), 5);
        // The last added folder is remembered with its trailing slash.
        QCOMPARE(list().lastAddFolder(), inputPath("sub/"));
    }

    void addFilesDialogAddsTheChosenFiles() {
        for (const char* name : {"b.txt", "C.Txt", "x;y.txt", "d.text"}) makeInput(name, "text");
        QVERIFY(dropFiles(batch, {inputPath("a.txt")}));
        ShownWindows shown;
        // The answerer replies to the file dialog with four quoted names. The dialog opens in the
        // temporary folder, where "a.txt" was dropped from.
        started->answers.fileDialogAnswer =
            QStringLiteral("\"b.txt\" \"C.Txt\" \"x;y.txt\" \"d.text\"");
        button("添加文件(&A)")->click();
        QCOMPARE(shown.fileDialogTitles, QStringList{"请选择欲转换的文件(可多选)："});
        QCOMPARE(shown.fileDialogFolder, QDir(files->path()).absolutePath());
        QCOMPARE(shown.fileDialogFilters,
                 (QStringList{"所有可转换文件(*.txt;*.html;*.htm;*.text) (*.[tT][xX][tT] "
                              "*.[hH][tT][mM][lL] *.[hH][tT][mM] *.[tT][eE][xX][tT])",
                              "文本文件(*.txt) (*.[tT][xX][tT])",
                              "网页文件(*.html;*htm) (*.[hH][tT][mM][lL] *.[hH][tT][mM])"}));
        // Letter case kept, a ";" in a name kept, the .text file refused.
        QCOMPARE(column(list(), 0), (QStringList{inputPath("a.txt"), inputPath("b.txt"),
                                                 inputPath("C.Txt"), inputPath("x;y.txt")}));

        // With no answer, the dialog adds nothing and the list keeps its four rows.
        started->answers.fileDialogAnswer.clear();
        button("添加文件(&A)")->click();
        QCOMPARE(column(list(), 0).size(), 4);
    }

    void removalKeepsRowsAtWorkAndRemembersPaths() {
        QVERIFY(dropFiles(batch, {inputPath("a.txt"), inputPath("b.txt"), inputPath("c.txt")}));
        // Row 2 is marked as being converted. Delete then removes every selected row except that
        // one, which keeps its state text.
        list().setRowState(2, batch::RowState::Converting);
        list().selectAll();
        QTest::keyClick(&list(), Qt::Key_Delete);
        QCOMPARE(column(list(), 0), QStringList{inputPath("c.txt")});
        QCOMPARE(column(list(), 3), QStringList{"正在转换..."});

        // Removed paths stay known until the list is cleared.
        QVERIFY(dropFiles(batch, {inputPath("a.txt")}));
        QCOMPARE(column(list(), 0).size(), 1);
        button("清空列表(&C)")->click();
        QCOMPARE(list().topLevelItemCount(), 0);
        QVERIFY(dropFiles(batch, {inputPath("a.txt")}));
        QCOMPARE(column(list(), 0), QStringList{inputPath("a.txt")});
    }

    void selectAllTakesCtrlAlone_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("selected");
        // Ctrl+A alone selects all three rows; adding Shift or Alt selects none.
        QTest::newRow("Ctrl+A") << int(Qt::ControlModifier) << 3;
        QTest::newRow("Ctrl+Shift+A") << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+Alt+A") << int(Qt::ControlModifier | Qt::AltModifier) << 0;
    }

    void selectAllTakesCtrlAlone() {
        QFETCH(int, modifiers);
        QFETCH(int, selected);
        QVERIFY(dropFiles(batch, {inputPath("a.txt"), inputPath("b.txt"), inputPath("c.txt")}));
        list().clearSelection();
        QTest::keyClick(&list(), Qt::Key_A, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(list().selectionModel()->selectedRows().size(), selected);
    }

    void popupMenuFitsTheSelection_data() {
        QTest::addColumn<int>("selectedRows");
        QTest::addColumn<QStringList>("shown");
        // An empty text is a separator. The notepad entry shows only for a single selected row,
        // and the delete entry for any selection.
        QTest::newRow("none") << 0 << QStringList{"添加文件(&A)", "开始批量排版(&B)"};
        QTest::newRow("one") << 1
                             << QStringList{"用记事本打开(&E)...", "从列表中删除(&D)", "",
                                            "添加文件(&A)", "开始批量排版(&B)"};
        QTest::newRow("two") << 2
                             << QStringList{"从列表中删除(&D)", "", "添加文件(&A)",
                                            "开始批量排版(&B)"};
    }

    void popupMenuFitsTheSelection() {
        QFETCH(int, selectedRows);
        QFETCH(QStringList, shown);
        QVERIFY(dropFiles(batch, {inputPath("a.txt"), inputPath("b.txt")}));
        list().clearSelection();
        for (int row = 0; row < selectedRows; ++row) list().topLevelItem(row)->setSelected(true);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                list().viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(list().viewport(), &event);
        QMenu* menu = list().popupMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("列表框菜单"));
        QVERIFY(menu->isVisible());
        QStringList visible;
        for (QAction* action : menu->actions())
            if (action->isVisible()) visible << action->text();
        menu->hide();
        QCOMPARE(visible, shown);
        // The second action is the delete entry, whose shortcut is the Delete key.
        QCOMPARE(menu->actions().at(1)->shortcut(), QKeySequence(Qt::Key_Delete));
    }

    void filesOpenInTheUsersApplication() {
        QList<QUrl> opened;
        platform::ScopedAddressOpener recorder([&opened](const QUrl& address) {
            opened << address;
            return true;
        });
        QVERIFY(dropFiles(batch, {inputPath("a.txt"), inputPath("b.html")}));
        QTreeWidgetItem* second = list().topLevelItem(1);
        const QPoint onSecond = list().visualItemRect(second).center();
        // A double-click opens the row that its first click pressed.
        QTest::mousePress(list().viewport(), Qt::LeftButton, {}, onSecond);
        QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, onSecond);
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, onSecond);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(inputPath("b.html"))});

        list().clearSelection();
        list().topLevelItem(0)->setSelected(true);
        // The first menu entry opens the selected "a.txt" through the same opener as the
        // double-click.
        list().popupMenu()->actions().at(0)->trigger();  // "用记事本打开(&E)..."
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last(), QUrl::fromLocalFile(inputPath("a.txt")));
    }

    void startAsksForWhatIsMissing_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dialogTitle");
        // Each missing piece first gives its message, then opens the dialog for it. The dialog is
        // answered with no choice, so the run never starts and the button stays enabled.
        QTest::newRow("no files") << false << QStringLiteral("请选择您要转换的文件！")
                                  << QStringLiteral("请选择欲转换的文件(可多选)：");
        QTest::newRow("no folder") << true << QStringLiteral("请选择转换后文件要保存的路径！")
                                   << QStringLiteral("请选择转换后电子书文件的存放路径");
    }

    void startAsksForWhatIsMissing() {
        QFETCH(bool, withFile);
        QFETCH(QString, message);
        QFETCH(QString, dialogTitle);
        if (withFile) {
            QVERIFY(dropFiles(batch, {makeInput("a.txt", "text")}));
            folderBox()->clear();
        }
        ShownWindows shown;
        button("开始批量排版(&B)")->click();
        QCOMPARE(started->answers.texts, QStringList{message});
        QCOMPARE(shown.fileDialogTitles, QStringList{dialogTitle});
        QVERIFY(!batch->running());
        QVERIFY(button("开始批量排版(&B)")->isEnabled());
    }

    void runWritesEachFileInItsOwnEncoding() {
        // The run uses the main window's options, and the reference is typeset with the same ones.
        engine::TypesetOptions& options = mainWindow().options();
        options = engine::defaultOptions();
        options.blankLineBetween = true;
        const std::string gbk = text::utf8ToGb18030(kChineseLines);
        std::string gbkCrLf;
        // Turning each LF into CR LF gives the GBK input Windows line ends, which its output must
        // keep.
        for (const char c : gbk) gbkCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const QStringList inputs{
            makeInput("gbk.txt", gbkCrLf), makeInput("utf8.txt", kChineseLines),
            makeInput("page.html",
                      "<html><head><meta charset=\"utf-8\"><style>p{}</style>"
                      "</head><body><p>网页里的<b>一段</b>文字。</p></body></html>")};
        QVERIFY(dropFiles(batch, inputs));
        runBatch();

        const std::string typeset = typesetReference(kChineseLines, options);
        // The GBK CR LF output equals the reference byte for byte. The UTF-8 output equals the
        // reference re-encoded in its input's format, LF ends included.
        QCOMPARE(readFile(outputPath("gbk.txt")), typeset);  // GBK with CR LF, as it came
        const std::string utf8 = readFile(outputPath("utf8.txt"));
        QCOMPARE(utf8, text::encodeText(typeset, text::detectFormat(kChineseLines)));
        QVERIFY(utf8.find('\r') == std::string::npos);
        QVERIFY(utf8.find("　　第二段：也是中文") != std::string::npos);
        // A web page's output takes the ".txt" extension. The page's markup and its head's style
        // give no text, and the bold run joins the sentence.
        const std::string page = readFile(outputPath("page.txt"));
        QVERIFY2(page.find("　　网页里的一段文字。") != std::string::npos, page.c_str());
        QVERIFY(page.find('<') == std::string::npos);

        QCOMPARE(started->answers.texts.size(), 1);
        QVERIFY2(
            QRegularExpression(
                QStringLiteral("^恭喜！转换任务顺利完成！\\n总共转换 3 个文件，历经[0-9.]+秒。$"))
                .match(started->answers.texts[0])
                .hasMatch(),
            qPrintable(started->answers.texts[0]));
        // Afterwards the list is empty, the window idle and the engine free again.
        QCOMPARE(list().topLevelItemCount(), 0);
        QVERIFY(list().isEnabled());
        // An accepted drop shows the list taking files again, and the progress area is back below
        // the window's edge.
        QVERIFY(dropFiles(batch, {inputPath("gbk.txt")}));
        QVERIFY(control<QWidget>(*batch, "进度区")->y() >= batch->height());
        QSignalSpy editorRun(&mainWindow(), &MainWindow::typesetRunFinished);
        // Starting the editor's run succeeds, so the batch no longer holds the engine.
        QVERIFY(mainWindow().startTypesetRun());
        // The run may end inside a message box's event loop, before any wait begins.
        QTRY_COMPARE_WITH_TIMEOUT(editorRun.size(), 1, 30000);
    }

    void mergedRunWritesOneFileNamedAfterTheFirstConverted() {
        engine::TypesetOptions& options = mainWindow().options();
        options = engine::defaultOptions();
        // A UTF-8 input with CR LF ends; the merged file must keep both.
        const std::string first = "甲文件的内容。\r\n";
        const std::string second = "乙文件的内容。\r\n";
        // The empty file comes first in the list, yet the merged output takes the name of
        // "first.txt".
        QVERIFY(dropFiles(batch, {makeInput("empty.txt", ""), makeInput("first.txt", first),
                                  makeInput("second.htm", "<p>" + second + "</p>")}));
        mergeBox()->setChecked(true);
        runBatch();

        // Merging writes one file only.
        QCOMPARE(QDir(outputFolder()).entryList(QDir::Files), QStringList{"first.txt"});
        const std::string merged = readFile(outputPath("first.txt"));
        // In the encoding and line ends of the first file (UTF-8, CR LF).
        const std::string firstTypeset =
            text::encodeText(typesetReference(first, options), text::detectFormat(first));
        QVERIFY2(merged.starts_with(firstTypeset), merged.c_str());
        // The second file's text is searched for only after the first file's part, so it must
        // follow it.
        QVERIFY(merged.find("　　乙文件的内容。", firstTypeset.size()) != std::string::npos);
        QVERIFY(started->answers.texts.value(0).startsWith(
            "恭喜！转换任务顺利完成！\n总共转换 3 个文件"));
    }

    // A merged output that cannot be put in place is a failure of every file it held, never a
    // success. The last input is a pipe: the run waits there while a folder takes the merged
    // output's name.
    void aLostMergedOutputFailsTheFilesItHeld() {
        const QString pipe = inputPath("second.txt");
        // Opening a FIFO for reading blocks until a writer opens it, so the run stops at the third
        // input until the test writes.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(
            dropFiles(batch, {makeInput("first.txt", "甲。"), makeInput("empty.txt", ""), pipe}));
        mergeBox()->setChecked(true);
        ShownWindows shown;
        QStringList statesAtMessage;
        shown.atMessage = [&] { statesAtMessage = column(list(), 3); };
        runBatch([&] {
            // Row 1 showing "√" means the run has passed the empty file and is waiting on the
            // pipe, so the merged output's name can be taken by a folder in time.
            const bool twoDone =
                QTest::qWaitFor([&] { return column(list(), 3).value(1) == QStringLiteral("√"); });
            QVERIFY(QDir().mkpath(outputPath("first.txt")));
            // Opening the FIFO for writing meets the run's waiting read. Closing it gives the run
            // end of input, so it can finish.
            QFile writer(pipe);  // lets the run go on, whatever happened
            QVERIFY(writer.open(QIODevice::WriteOnly));
            writer.write("乙。");
            writer.close();
            // The wait's result is checked only after the pipe is written. A failed check returns
            // from the lambda, and earlier it would leave the run blocked on the pipe.
            QVERIFY(twoDone);
        });

        // Both files whose text went into the lost merged output fail as unwritable; the empty
        // file in between keeps "√".
        QCOMPARE(statesAtMessage, (QStringList{"失败：无法写入", "√", "失败：无法写入"}));
        QCOMPARE(started->answers.texts.size(), 2);  // the warning, then the message
        // The warning names the path that could not be written; the final message then counts 2
        // failures and 1 converted file.
        QVERIFY2(started->answers.texts[0].startsWith("合并后的文件未能写入：\n" +
                                                      outputPath("first.txt")),
                 qPrintable(started->answers.texts[0]));
        QVERIFY2(started->answers.texts[1].startsWith(
                     "转换任务已结束，但有 2 个文件未能转换，原因见列表中的状态。\n"
                     "总共转换 1 个文件，历经"),
                 qPrintable(started->answers.texts[1]));
        // The folder that took the name is left in place.
        QVERIFY(QFileInfo(outputPath("first.txt")).isDir());
    }

    void failuresShowInTheirRowsAndTheMessage() {
        // A folder named like a text file cannot be read as one. A file removed after the drop
        // cannot be read either. A file whose output name is held by a folder cannot be written.
        // Only "good.txt" succeeds.
        QVERIFY(QDir(files->path()).mkdir("folder.txt"));
        const QString removed = makeInput("removed.txt", "已删除。");
        const QString blocked = makeInput("blocked.txt", "输出处已有文件夹。");
        QVERIFY(QDir().mkpath(outputPath("blocked.txt")));  // the output cannot replace a folder
        QVERIFY(dropFiles(
            batch, {inputPath("folder.txt"), removed, blocked, makeInput("good.txt", "好的。")}));
        QVERIFY(QFile::remove(removed));
        ShownWindows shown;
        QStringList statesAtMessage;
        shown.atMessage = [&] { statesAtMessage = column(list(), 3); };
        runBatch();

        QCOMPARE(statesAtMessage,
                 (QStringList{"失败：无法读取", "失败：无法读取", "失败：无法写入", "√"}));
        QCOMPARE(started->answers.texts.size(), 1);
        QVERIFY2(started->answers.texts[0].startsWith(
                     "转换任务已结束，但有 3 个文件未能转换，原因见列表中的状态。\n"
                     "总共转换 1 个文件，历经"),
                 qPrintable(started->answers.texts[0]));
        QVERIFY(QFileInfo(outputPath("good.txt")).isFile());
        QVERIFY(QFileInfo(outputPath("blocked.txt")).isDir());
    }

    // A write that stops halfway (a file-size limit stands for a full disk): the output that
    // was there stays as it was, no temporary file is left, the row and the message say so, and
    // the files after it are still converted.
    void aWriteStoppedHalfwayKeepsTheOldOutput() {
        std::string longText;
        while (longText.size() < 64 * 1024) longText += kChineseLines;
        const QString big = makeInput("big.txt", longText);
        const QString small = makeInput("small.txt", "短。");
        QVERIFY(QDir().mkpath(outputFolder()));
        writeFile(outputPath("big.txt"), "old");
        QVERIFY(dropFiles(batch, {big, small}));
        ShownWindows shown;
        QStringList statesAtMessage;
        shown.atMessage = [&] { statesAtMessage = column(list(), 3); };
        {
            // The limit holds only inside this block, for this run alone.
            const testing::FileSizeLimit limit(4096);
            runBatch();
        }

        QCOMPARE(statesAtMessage, (QStringList{"失败：无法写入", "√"}));
        QCOMPARE(readFile(outputPath("big.txt")), std::string("old"));
        // Hidden files are listed too, so a temporary file left next to the outputs would appear
        // here.
        QCOMPARE(QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"big.txt", "small.txt"}));
        QVERIFY2(
            started->answers.texts.value(0).startsWith("转换任务已结束，但有 1 个文件未能转换"),
            qPrintable(started->answers.texts.value(0)));
    }

    void closingWaitsForTheRun() {
        QVERIFY(dropFiles(batch, {makeInput("a.txt", "一段文字。\r\n")}));
        folderBox()->setText(outputFolder());
        QSignalSpy finished(batch.data(), &BatchWindow::batchFinished);
        button("开始批量排版(&B)")->click();
        // The run ends through the event loop, which has not turned since the click.
        QVERIFY(batch->running());
        // Closing is refused during a run. The list and the add button are disabled, while the
        // folder box, the merge box and the options button stay usable.
        QVERIFY(!batch->close());
        QVERIFY(batch->isVisible());
        QVERIFY(!mainWindow().isVisible());
        QVERIFY(!list().isEnabled());
        QVERIFY(!button("添加文件(&A)")->isEnabled());
        QVERIFY(folderBox()->isEnabled());
        QVERIFY(mergeBox()->isEnabled());
        QVERIFY(button("排版设置选项(&O)")->isEnabled());
        // During a run the progress area moves up inside the window.
        QVERIFY(control<QWidget>(*batch, "进度区")->geometry().bottom() < batch->height());
        // The editor's run would share the engine: it is declined while the batch works.
        QVERIFY(!mainWindow().startTypesetRun());

        // Once the run has finished, closing succeeds and the main window shows again.
        QVERIFY(finished.wait(60000));
        QVERIFY(batch->close());
        QVERIFY(mainWindow().isVisible());
    }

    void batchWaitsForTheEditorsRun() {
        mainWindow().editor()->setPlainText(QStringLiteral("编辑器里的文字。"));
        QVERIFY(dropFiles(batch, {makeInput("a.txt", "一段文字。")}));
        folderBox()->setText(outputFolder());
        QSignalSpy editorRun(&mainWindow(), &MainWindow::typesetRunFinished);
        // The editor's run is started first, so the batch start is declined with a message and its
        // row stays "等待".
        QVERIFY(mainWindow().startTypesetRun());
        button("开始批量排版(&B)")->click();
        QCOMPARE(started->answers.texts, QStringList{"正在排版，请等本次排版完成后再试"});
        QVERIFY(!batch->running());
        QVERIFY(button("开始批量排版(&B)")->isEnabled());
        QCOMPARE(column(list(), 3), QStringList{"等待"});
        // The run may end inside a message box's event loop, before any wait begins.
        QTRY_COMPARE_WITH_TIMEOUT(editorRun.size(), 1, 30000);
    }
};

QTEST_MAIN(BatchWindowTest)
#include "batchwindow_test.moc"
