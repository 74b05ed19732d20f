/*
 * Checks how the main window reads and writes its configuration file across starts: defaults on a
 * first start, notices and resets when another version is stored, stored states kept for the
 * current version, window size, the saved editing environment, always-on-top under a suspension,
 * an unwritable path, the traditional-variant setting and damaged files. Each test makes a
 * testing::PrivateConfig, optionally writes lines into it before starting a window, records
 * message-box texts with a MessageBoxAnswerer, and reads values back from the file. Values saved
 * at exit are read only after the window has been closed or destroyed.
 */
#include <QFileInfo>
#include <QWindow>
#include <QtTest>

#include "app/shell/alwaysontop.h"
#include "app/shell/apptitle.h"
#include "app/shell/editor.h"
#include "app/shell/quickbars.h"
#include "app/shell/statusbar.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

// Each slot starts its own windows with its own private configuration, so no init or cleanup is
// needed.
class ConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartWithoutFileGivesDefaults();
    void otherVersionShowsItsMessagesThenDefaults();
    void currentVersionKeepsStoredStates();
    void exitStoresSizeUnlessMaximised();
    void editingEnvironmentSurvivesARestart();
    void editingEnvironmentKeepsTheAssociatedFile();
    void restoreDefaultsUnderASuspensionLeavesTheTop();
    void unwritableConfigIsReportedOnce();
    void traditionalVariantIsReadAndSaved();
    void damagedConfigKeepsWhatItCanRead_data();
    void damagedConfigKeepsWhatItCanRead();
};

void ConfigurationTest::firstStartWithoutFileGivesDefaults() {
    testing::PrivateConfig config;
    testing::MessageBoxAnswerer answers;
    auto window = testing::startWindow();
    // Even a first start writes the marker and the current version to the file.
    QCOMPARE(config.value("CONFIG1"), QStringLiteral("1"));
    QCOMPARE(config.value("版本"), QStringLiteral("3.0.8"));
    QCOMPARE(window->statusPanel()->text(0), QStringLiteral("已启动默认设置"));
    const Commands& c = window->commands();
    for (QAction* shown : {c.toolbar, c.upperQuickBar, c.lowerQuickBar})
        QVERIFY(shown->isChecked());
    QVERIFY(window->toolbar()->isVisibleTo(window.get()));
    QVERIFY(window->upperQuickBar()->isVisibleTo(window.get()));
    QVERIFY(window->lowerQuickBar()->isVisibleTo(window.get()));
    // Default-built options with only these four flags set must equal what a first start gives.
    engine::TypesetOptions expected;
    expected.fullWidthIndent = expected.indentParagraphs = true;
    expected.trimParagraphs = expected.fixLineBreaks = true;
    QCOMPARE(window->options() == expected, true);
    QVERIFY(c.checkForUpdates->isChecked());
    // A first start shows no message boxes, only the status text.
    QVERIFY(answers.texts.isEmpty());
    QCOMPARE(window->windowTitle(), QString::fromUtf8(AppTitle));
}

void ConfigurationTest::otherVersionShowsItsMessagesThenDefaults() {
    testing::PrivateConfig config;
    // An older stored version: its two enabled features each produce a notice, then these stored
    // states are reset rather than kept.
    config.write({"版本=2.9", "一键排版=1", "复制即排版=1", "双换行=1", "显示导航按钮=0", "置顶=1",
                  "CONFIG1=41"});
    testing::MessageBoxAnswerer answers;
    auto window = testing::startWindow();
    QTRY_COMPARE(answers.texts,
                 (QStringList{QStringLiteral("一键排版快捷键: ALT+Q"),
                              QStringLiteral(
                                  "已打开复制即排版功能，您复制想要排版的文章后，可立即粘贴。")}));
    const Commands& c = window->commands();
    QVERIFY(!c.oneKeyTypesetting->isChecked());
    QVERIFY(!c.copyToTypeset->isChecked());
    QVERIFY(!c.alwaysOnTop->isChecked());
    QVERIFY(!window->options().blankLineBetween);
    QVERIFY(c.toolbar->isChecked());
    QCOMPARE(config.value("版本"), QStringLiteral("3.0.8"));
    // CONFIG1 is raised by one, here from 41 to 42, instead of being reset to 1.
    QCOMPARE(config.value("CONFIG1"), QStringLiteral("42"));
}

void ConfigurationTest::currentVersionKeepsStoredStates() {
    testing::PrivateConfig config;
    config.write({"版本=3.0.8", "显示导航按钮=0", "显示功能快捷栏下=1", "自动换行=0", "双换行=1",
                  "三换行=1", "统一成繁体=1", "自动剪切=1", "首尾签名=1", "文本替换=1",
                  "按回车键缩进换行=1", "字体大小=14", "文本效果=1"});
    // Raw bytes: the 0xFF between the two characters is read back as a CR LF pair, as the
    // signature check below shows.
    config.appendLine("首签名", text::utf8ToGb18030("甲") + "\xFF" + text::utf8ToGb18030("乙"));
    testing::MessageBoxAnswerer answers;
    auto window = testing::startWindow();
    const Commands& c = window->commands();
    QVERIFY(!c.toolbar->isChecked());
    QVERIFY(!window->toolbar()->isVisibleTo(window.get()));
    QVERIFY(!c.upperQuickBar->isChecked());
    QVERIFY(c.lowerQuickBar->isChecked());
    QVERIFY(c.findReplaceBar->isChecked());
    QVERIFY(c.enterIndents->isChecked());
    // Word wrap is not read back: it is on at every start.
    QVERIFY(c.wordWrap->isChecked());
    QCOMPARE(window->editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const engine::TypesetOptions& o = window->options();
    // Both double and triple break are stored; double wins and triple is cleared.
    QVERIFY(o.blankLineBetween && !o.twoBlankLinesBetween);  // normalised
    QVERIFY(o.toTraditional && o.cutAfterRun && o.signaturesEnabled);
    // No key for it is stored, and with the current version the first-start default is not
    // applied.
    QVERIFY(!o.fixLineBreaks);
    QCOMPARE(o.headSignature, text::utf8ToGb18030("甲\r\n乙"));
    QVERIFY(window->lowerQuickBar()->traditionalRadio->isChecked());
    QVERIFY(window->lowerQuickBar()->cutAfterRunButton->isChecked());
    QVERIFY(window->upperQuickBar()->signaturesButton->isChecked());
    QCOMPARE(window->editor()->font().pointSize(), 14);
    // A stored font size of 14 and text effect 1 give a bold 14-point editor font.
    QVERIFY(window->editor()->font().bold());
    QCOMPARE(window->statusPanel()->text(0), QStringLiteral("就绪"));
}

void ConfigurationTest::exitStoresSizeUnlessMaximised() {
    testing::PrivateConfig config;
    testing::MessageBoxAnswerer answers;
    {
        auto window = testing::startWindow();
        window->resize(800, 500);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->editor()->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Turned off here only to show that the off state is saved, although it is not read back
        // at start.
        window->commands().wordWrap->setChecked(false);
        QVERIFY(window->close());
    }
    QCOMPARE(config.value("窗口宽度"), QStringLiteral("800"));
    QCOMPARE(config.value("窗口高度"), QStringLiteral("500"));
    QCOMPARE(config.value("窗口全屏"), QStringLiteral("0"));
    QCOMPARE(config.value("自动换行"), QStringLiteral("0"));
    {
        auto window = testing::startWindow();
        QCOMPARE(window->size(), QSize(800, 500));
        // Maximising sets the flag, but the stored width and height keep the last normal size, 800
        // by 500.
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QVERIFY(window->close());
    }
    QCOMPARE(config.value("窗口全屏"), QStringLiteral("1"));
    QCOMPARE(config.value("窗口宽度"), QStringLiteral("800"));
    QCOMPARE(config.value("窗口高度"), QStringLiteral("500"));
}

void ConfigurationTest::editingEnvironmentSurvivesARestart() {
    testing::PrivateConfig config;
    config.write({"版本=3.0.8", "保存编辑环境=1"});
    testing::MessageBoxAnswerer answers;
    QString lines;
    for (int i = 0; i < 300; ++i) lines += QStringLiteral("第%1行，文字。\n").arg(i);
    {
        auto window = testing::startWindow();
        QVERIFY(window->commands().saveEditingState->isChecked());
        QVERIFY(window->upperQuickBar()->saveEditingButton->isChecked());
        window->editor()->setPlainText(lines);
        QTextCursor caret = window->editor()->textCursor();
        // Position 37 lies inside the second line of the generated text.
        caret.setPosition(37);
        window->editor()->setTextCursor(caret);
        QVERIFY(window->close());
    }
    // "假" records that the environment came from no text file.
    QCOMPARE(config.value("编辑环境是否载入文本文件"), QStringLiteral("假"));
    QCOMPARE(config.value("编辑环境光标具体位置"), QStringLiteral("37"));
    // The working text is kept in a file inside the configuration folder.
    const QString kept = config.value("编辑环境文件位置");
    QCOMPARE(QFileInfo(kept).absolutePath(), config.folder());
    QVERIFY(QFileInfo::exists(kept));
    {
        auto window = testing::startWindow();
        QCOMPARE(window->editor()->toPlainText(), lines);
        QCOMPARE(window->editor()->textCursor().position(), 37);
        QCOMPARE(window->windowTitle(), QString::fromUtf8(AppTitle));
        // The kept file is deleted once the next start has loaded it.
        QVERIFY(!QFileInfo::exists(kept));
    }
}

void ConfigurationTest::editingEnvironmentKeepsTheAssociatedFile() {
    testing::PrivateConfig config;
    config.write({"版本=3.0.8", "保存编辑环境=1"});
    const QString document = config.folder() + QStringLiteral("/文章 一.txt");
    {
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The raw bytes and CR LF show that the file is decoded and the line break is turned into
        // "\n".
        file.write("\xC4\xE3\xBA\xC3\r\n");  // "你好" in GBK
    }
    testing::MessageBoxAnswerer answers;
    {
        // Passing a path opens that file at start, which ties it to the document.
        auto window = testing::startWindow({document});
        QCOMPARE(window->editor()->toPlainText(), QStringLiteral("你好\n"));
        window->editor()->setPlainText(QStringLiteral("改过的文字"));
        QVERIFY(window->close());
    }
    // "真" records that a text file was loaded, with its path stored alongside.
    QCOMPARE(config.value("编辑环境是否载入文本文件"), QStringLiteral("真"));
    QCOMPARE(config.value("编辑环境载入文本文件地址"), document);
    auto window = testing::startWindow();
    // The saved working text, not the file's: the file is not read again.
    QCOMPARE(window->editor()->toPlainText(), QStringLiteral("改过的文字"));
    QCOMPARE(window->document()->filePath(), document);
    // The title is the file name, " - " and the app title.
    QCOMPARE(window->windowTitle(), QStringLiteral("文章 一.txt - ") + QString::fromUtf8(AppTitle));
}

// A modal window lifts always-on-top while it is open; restoring the defaults meanwhile
// switches it off, and the end of the suspension must not bring it back.
void ConfigurationTest::restoreDefaultsUnderASuspensionLeavesTheTop() {
    testing::PrivateConfig config;
    config.write({"版本=3.0.8", "置顶=1"});
    testing::MessageBoxAnswerer answers;
    auto window = testing::startWindow();
    QVERIFY(isAlwaysOnTop(window.get()));
    {
        // The suspension ends when this object is destroyed at the closing brace, after the
        // defaults were restored.
        const AlwaysOnTopSuspension suspended(window.get());
        window->restoreDefaults();
    }
    QVERIFY(!isAlwaysOnTop(window.get()));
    QVERIFY(!window->commands().alwaysOnTop->isChecked());
    QVERIFY(window->close());
    // The off state reaches the file at close.
    QCOMPARE(config.value("置顶"), QStringLiteral("0"));
}

void ConfigurationTest::unwritableConfigIsReportedOnce() {
    QTemporaryDir folder;
    const QString blocker = folder.filePath(QStringLiteral("not-a-folder"));
    {
        // A plain file where a folder is expected, so nothing can be created below it.
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The environment variable points the configuration at a path under that file.
    qputenv("LUMETTA_CONFIG", (blocker + QStringLiteral("/config.ini")).toLocal8Bit());
    testing::MessageBoxAnswerer answers;
    auto window = testing::startWindow();
    QVERIFY2(window->statusPanel()->text(0).contains(QStringLiteral("无法读写")),
             qPrintable(window->statusPanel()->text(0)));
    window->editor()->setPlainText(QStringLiteral("一段文字"));
    QSignalSpy finished(window.get(), &MainWindow::typesetRunFinished);
    // A typeset run would touch the configuration again; the status must not repeat the error.
    QVERIFY(window->startTypesetRun());
    QVERIFY(finished.wait(10000));
    QCOMPARE(window->statusPanel()->text(0), QStringLiteral("就绪"));  // told once only
    QVERIFY(window->close());
    qunsetenv("LUMETTA_CONFIG");
}

void ConfigurationTest::traditionalVariantIsReadAndSaved() {
    // Each row: the stored value, the variant read, the value saved back, and whether a notice is
    // expected.
    const struct {
        const char* stored;
        engine::TraditionalVariant read;
        const char* saved;
        bool told;
    } cases[] = {
        {"tw", engine::TraditionalVariant::Taiwan, "tw", false},
        {"hk", engine::TraditionalVariant::HongKong, "hk", false},
        {"mo", engine::TraditionalVariant::Standard, "standard", true},
    };
    for (const auto& c : cases) {
        testing::PrivateConfig config;
        config.write({"版本=3.0.8", "统一成繁体=1", QStringLiteral("繁体字标准=") + c.stored});
        testing::MessageBoxAnswerer answers;
        auto window = testing::startWindow();
        QCOMPARE(window->options().traditionalVariant, c.read);
        // The notices come once the window can be seen, after the exposure has been handled.
        QTRY_VERIFY(window->windowHandle()->isExposed());
        // Runs the events queued after exposure, which include the notices.
        QCoreApplication::processEvents();
        QCOMPARE(answers.texts.join('|').contains(QStringLiteral("“%1”无法识别").arg(c.stored)),
                 c.told);
        QVERIFY(window->close());
        // Destroying the window completes the save before the file is read.
        window.reset();
        QCOMPARE(config.value("繁体字标准"), QString::fromUtf8(c.saved));
    }
}

void ConfigurationTest::damagedConfigKeepsWhatItCanRead_data() {
    QTest::addColumn<QByteArray>("damage");
    // Cut in the middle of a line and of a two-byte character.
    QTest::newRow("truncated") << QByteArray("\xCA\xD7\xC7\xA9\xC3\xFB=\xBC\xD7\xD2");
    QByteArray binary;
    // Since 151 is odd, the formula yields every byte value once in each 256-byte run.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 151 + 7) % 256);
    QTest::newRow("binary") << binary;
    // A 24 MiB key of 0x81 bytes, "=", and a 1 MiB value, ended by CR LF.
    QTest::newRow("huge") << QByteArray(24 * 1024 * 1024, '\x81') + "=" +
                                 QByteArray(1024 * 1024, 'x') + "\r\n";
}

void ConfigurationTest::damagedConfigKeepsWhatItCanRead() {
    QFETCH(QByteArray, damage);
    testing::PrivateConfig config;
    config.write({"版本=3.0.8", "显示导航按钮=0", "双换行=1", "未知的键=保留"});
    {
        // The damage is appended after the valid lines, so those lines are read before it.
        QFile file(config.path());
        QVERIFY(file.open(QIODevice::Append));
        file.write(damage);
    }
    testing::MessageBoxAnswerer answers;
    auto window = testing::startWindow();
    QVERIFY(!window->commands().toolbar->isChecked());
    QVERIFY(window->options().blankLineBetween);
    QVERIFY(window->close());
    window.reset();
    QCOMPARE(config.value("显示导航按钮"), QStringLiteral("0"));
    QCOMPARE(config.value("双换行"), QStringLiteral("1"));
    // An unknown key is written back unchanged.
    QCOMPARE(config.value("未知的键"), QStringLiteral("保留"));
    // The marker is back at 1 after loading the damaged file.
    QCOMPARE(config.value("CONFIG1"), QStringLiteral("1"));
}

QTEST_MAIN(ConfigurationTest)
#include "configuration_test.moc"
