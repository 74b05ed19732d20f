/*
 * Tests RulesDraft and RulesEditor, which load, preview and save a file of text replacement rules.
 * Each test writes or omits rules.txt in a fresh temporary folder and loads a RulesDraft from it.
 * Window tests then move that draft into a RulesEditor with kText as the sample text. The editor's
 * rules box, preview, problem list and save button are reached through testing::control by their
 * labels. Message boxes are answered from testing::MessageBoxAnswerer's answers, and its texts
 * record what was asked. Saving must put a new file in place of the old, and closing with unsaved
 * edits must ask.
 */
#include "app/dialogs/ruleseditor.h"

#include <sys/stat.h>

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

namespace {

using testing::control;
using testing::readBytes;
using testing::writeBytes;

// A junk line, a slogan and a page turn, as a text copied from the web brings them.
const QString kText = QStringLiteral(
    "第一章 入门\n山门之外，一片云海。\n本章未完，请点击下一页继续阅读\n他走了进去。广告小说网\n");

// A comment, a regular expression rule removing the page-turn line and a literal rule deleting the
// site name; applied to kText they leave the heading, the first sentence and 他走了进去。.
const QByteArray kRules =
    "# 翻页提示和网站名\n"
    "re:^本章未完[^\\r\\n]*\\r\\n =>\n"
    "广告小说网 =>\n";

// Gives 0 when stat fails, so a missing path never matches a real file's inode.
ino_t inodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QStringList problemsShown(RulesEditor& editor) {
    QStringList shown;
    auto* list = control<QListWidget>(editor, "问题");
    for (int row = 0; row < list->count(); ++row) shown << list->item(row)->text();
    return shown;
}

QString previewShown(RulesEditor& editor) {
    return control<QPlainTextEdit>(editor, "预览")->toPlainText();
}

// Types `line` as a new last line of the rules.
void appendRule(RulesEditor& editor, const QString& line) {
    auto* rules = control<QPlainTextEdit>(editor, "规则");
    // Moving to the end first puts the new rule after the last line, which already ends in a
    // newline.
    rules->moveCursor(QTextCursor::End);
    rules->insertPlainText(line + QStringLiteral("\n"));
}

}  // namespace

class RulesEditorTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadsTheFileOrStartsANewOne_data();
    void loadsTheFileOrStartsANewOne();
    void previewsTheRulesAsTheyAreEdited();
    void savesByReplacingTheFile();
    void aFailedSaveKeepsTheEditsAndTheFile();
    void closingWithUnsavedEditsAsks_data();
    void closingWithUnsavedEditsAsks();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

void RulesEditorTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    // Only the path is set; whether the file exists is up to each test.
    m_path = m_folder->filePath(QStringLiteral("rules.txt"));
}

void RulesEditorTest::loadsTheFileOrStartsANewOne_data() {
    QTest::addColumn<QByteArray>("content");  // "<none>": no file
    QTest::addColumn<bool>("loads");
    // The mark is dropped on load: the text compared below is kRules without it.
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF" + kRules) << true;
    QTest::newRow("missing") << QByteArray("<none>") << true;
    // Bytes that are not valid UTF-8 must fail to load with an error naming UTF-8 and leave the
    // file as it was.
    QTest::newRow("no UTF-8") << QByteArray("\xB9\xE3\xB8\xE6 =>\n") << false;
}

void RulesEditorTest::loadsTheFileOrStartsANewOne() {
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    const bool missing = content == "<none>";
    if (!missing) writeBytes(m_path, content);
    RulesDraft draft(m_path);
    QString error;
    QCOMPARE(draft.load(error), loads);
    if (!loads) {
        QVERIFY2(error.contains(QStringLiteral("UTF-8")), qPrintable(error));
        QCOMPARE(readBytes(m_path), content);
        return;
    }
    QVERIFY(!draft.modified());
    if (missing) {
        // Comments only, which change nothing; no file until it is saved.
        QVERIFY(draft.text().startsWith(QStringLiteral("#")));
        // The starting text is all comments, so the preview returns kText unchanged with no
        // problems.
        QCOMPARE(draft.preview(kText).text, kText);
        QVERIFY(draft.preview(kText).problems.isEmpty());
        QVERIFY(!QFile::exists(m_path));
    } else {
        QCOMPARE(draft.text(), QString::fromUtf8(kRules));
    }
}

void RulesEditorTest::previewsTheRulesAsTheyAreEdited() {
    writeBytes(m_path, kRules);
    RulesDraft draft(m_path);
    QString error;
    QVERIFY(draft.load(error));
    RulesEditor editor(nullptr, std::move(draft), kText);
    QCOMPARE(control<QPlainTextEdit>(editor, "规则")->toPlainText(), QString::fromUtf8(kRules));
    QCOMPARE(previewShown(editor),
             QStringLiteral("第一章 入门\n山门之外，一片云海。\n他走了进去。\n"));
    QVERIFY(problemsShown(editor).isEmpty());

    // A rule that cannot compile is listed with its line; the others still apply, and a new
    // good rule takes effect in the preview too.
    appendRule(editor, QStringLiteral("re:(云海 => 雾"));
    appendRule(editor, QStringLiteral("山门 => 山门外"));
    QTRY_COMPARE(problemsShown(editor).size(), 1);
    QVERIFY2(problemsShown(editor)[0].startsWith(QStringLiteral("第4行：")),
             qPrintable(problemsShown(editor)[0]));
    // The unbalanced pattern is skipped, so 云海 stays, while the new rule turns 山门之外 into 山门外之外.
    QCOMPARE(previewShown(editor),
             QStringLiteral("第一章 入门\n山门外之外，一片云海。\n他走了进去。\n"));
    QVERIFY(editor.draft().modified());
    QCOMPARE(readBytes(m_path), kRules);  // nothing is written before "保存"

    // Fixing the line clears its problem.
    auto* rules = control<QPlainTextEdit>(editor, "规则");
    // With the group closed, re:(云)海 => 雾 compiles and turns 一片云海 into 一片雾.
    rules->setPlainText(
        rules->toPlainText().replace(QStringLiteral("re:(云海"), QStringLiteral("re:(云)海")));
    QTRY_VERIFY(problemsShown(editor).isEmpty());
    QVERIFY(previewShown(editor).contains(QStringLiteral("一片雾")));
}

void RulesEditorTest::savesByReplacingTheFile() {
    writeBytes(m_path, kRules);
    // Taken before loading, so the save can be shown to create a new file rather than rewrite this
    // one.
    const ino_t before = inodeOf(m_path);
    RulesDraft draft(m_path);
    QString error;
    QVERIFY(draft.load(error));
    testing::MessageBoxAnswerer answers;
    RulesEditor editor(nullptr, std::move(draft), kText);
    appendRule(editor, QStringLiteral("云海 => 雾海"));
    control<QPushButton>(editor, "保存")->click();
    QCOMPARE(readBytes(m_path), kRules + QByteArray("云海 => 雾海\n"));
    // A new file took the old one's name: a reader never sees it half written.
    QVERIFY(inodeOf(m_path) != before);
    // Only rules.txt remains: no temporary file is left beside it.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("rules.txt")});
    QVERIFY(!editor.draft().modified());
    QVERIFY(answers.texts.isEmpty());
    // Saved: closing asks nothing.
    editor.show();
    QVERIFY(editor.close());
    QVERIFY(answers.texts.isEmpty());
}

void RulesEditorTest::aFailedSaveKeepsTheEditsAndTheFile() {
    // A folder in place of the file cannot be replaced by one.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("rules.txt")));
    RulesDraft draft(m_path);
    draft.setText(QString::fromUtf8(kRules));
    QString error;
    // The save fails with the fixed error prefix, the draft stays modified and the folder is left
    // in place.
    QVERIFY(!draft.save(error));
    QVERIFY2(error.startsWith(QStringLiteral("无法保存替换规则文件")), qPrintable(error));
    QVERIFY(draft.modified());
    QVERIFY(QFileInfo(m_path).isDir());

    // In the window the fault is told, and closing after it still asks.
    testing::MessageBoxAnswerer answers;
    // Ok closes the error box that 保存 brings up, and Cancel answers the save question, so close()
    // returns false.
    answers.answers = {QMessageBox::Ok, QMessageBox::Cancel};
    RulesEditor editor(nullptr, std::move(draft), kText);
    editor.show();
    control<QPushButton>(editor, "保存")->click();
    QVERIFY(!editor.close());
    QCOMPARE(answers.texts.size(), 2);
    QVERIFY(answers.texts[0].startsWith(QStringLiteral("无法保存替换规则文件")));
    QCOMPARE(answers.texts[1], QStringLiteral("替换规则已修改，要保存吗？"));
}

void RulesEditorTest::closingWithUnsavedEditsAsks_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    // Save closes and writes the appended rule; Discard closes and leaves the file; Cancel keeps
    // the window open and the file unchanged.
    QTest::newRow("save") << QMessageBox::Save << true << true;
    QTest::newRow("discard") << QMessageBox::Discard << true << false;
    QTest::newRow("cancel") << QMessageBox::Cancel << false << false;
}

void RulesEditorTest::closingWithUnsavedEditsAsks() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    writeBytes(m_path, kRules);
    RulesDraft draft(m_path);
    QString error;
    QVERIFY(draft.load(error));
    testing::MessageBoxAnswerer answers;
    answers.answers = {answer};
    RulesEditor editor(nullptr, std::move(draft), kText);
    editor.show();
    appendRule(editor, QStringLiteral("云海 => 雾海"));
    QCOMPARE(editor.close(), closes);
    QCOMPARE(answers.texts, QStringList{QStringLiteral("替换规则已修改，要保存吗？")});
    QCOMPARE(editor.isVisible(), !closes);
    QCOMPARE(readBytes(m_path), saved ? kRules + QByteArray("云海 => 雾海\n") : kRules);
    // Esc goes the same way as the window's close button.
    if (!closes) {
        // Answering Discard this time lets Esc hide the window after asking a second time.
        answers.answers = {QMessageBox::Discard};
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(!editor.isVisible());
        QCOMPARE(answers.texts.size(), 2);
    }
}

// The dialogs' widgets need a full application rather than a core one.
QTEST_MAIN(RulesEditorTest)
#include "ruleseditor_test.moc"
