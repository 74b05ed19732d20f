/*
 * Shows a RulesDraft in a two-pane dialog: the rules text on the left, the preview on the right,
 * problems below. Each edit goes into the draft at once and restarts a single-shot timer whose
 * timeout rebuilds the preview and problem list, so saving and the unsaved-edits check always see
 * the latest text. editReplacementRules loads the draft first and opens the dialog modally only if
 * that worked.
 */
#include "app/dialogs/ruleseditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/shell/alwaysontop.h"

namespace lumetta::app {

namespace {

// Zero margins keep the two titled panes' edges in line with the splitter.
QWidget* titled(const QString& title, QWidget* content) {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title));
    layout->addWidget(content);
    return pane;
}

}  // namespace

RulesEditor::RulesEditor(QWidget* parent, RulesDraft draft, QString editorText)
    : QDialog(parent), m_draft(std::move(draft)), m_editorText(std::move(editorText)) {
    setObjectName(QStringLiteral("RulesEditor"));
    setWindowTitle(QStringLiteral("编辑替换规则 - %1").arg(m_draft.path()));
    inheritAlwaysOnTop(this, parent);

    m_rules = new QPlainTextEdit;
    m_rules->setObjectName(QStringLiteral("规则"));
    m_rules->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Filled before textChanged is connected, so the initial text neither restarts the timer nor
    // rewrites the draft.
    m_rules->setPlainText(m_draft.text());
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("预览"));
    m_preview->setReadOnly(true);
    m_problems = new QListWidget;
    m_problems->setObjectName(QStringLiteral("问题"));
    m_problems->setMaximumHeight(96);

    auto* panes = new QSplitter(Qt::Horizontal);
    panes->addWidget(titled(QStringLiteral("规则（rules.txt）："), m_rules));
    panes->addWidget(titled(QStringLiteral("当前文本只应用替换规则后："), m_preview));

    auto* saveButton = new QPushButton(QStringLiteral("保存"));
    saveButton->setObjectName(QStringLiteral("保存"));
    auto* closeButton = new QPushButton(QStringLiteral("关闭"));
    closeButton->setObjectName(QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    layout->addWidget(new QLabel(QStringLiteral("规则中的问题：")));
    layout->addWidget(m_problems);
    layout->addLayout(buttons);
    resize(760, 480);

    // Each change restarts the 300 ms wait, so the preview is rebuilt once typing pauses that
    // long, not on every key.
    m_pause.setSingleShot(true);
    m_pause.setInterval(300);
    connect(&m_pause, &QTimer::timeout, this, &RulesEditor::refreshPreview);
    connect(m_rules, &QPlainTextEdit::textChanged, this, [this] {
        m_draft.setText(m_rules->toPlainText());
        m_pause.start();
    });
    connect(saveButton, &QPushButton::clicked, this, &RulesEditor::save);
    connect(closeButton, &QPushButton::clicked, this, &RulesEditor::reject);
    // Fills the preview at once instead of waiting for the first edit.
    refreshPreview();
}

void RulesEditor::refreshPreview() {
    const RulesDraft::Preview preview = m_draft.preview(m_editorText);
    m_preview->setPlainText(preview.text);
    m_problems->clear();
    m_problems->addItems(preview.problems);
}

// Returns whether the file was written, so reject can stay open after a failed save.
bool RulesEditor::save() {
    QString error;
    if (m_draft.save(error)) return true;
    showWarning(this, QStringLiteral("替换规则"), error);
    return false;
}

void RulesEditor::reject() {
    if (m_draft.modified()) {
        const QMessageBox::StandardButton answer = askQuestion(
            this, QStringLiteral("替换规则"), QStringLiteral("替换规则已修改，要保存吗？"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Cancel, or a Save that fails, keeps the editor open; Discard closes it without writing.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) return;
    }
    QDialog::reject();
}

void editReplacementRules(QWidget* parent, const QString& path, const QString& editorText) {
    RulesDraft draft(path);
    QString error;
    // A load failure shows its message and opens no editor.
    if (!draft.load(error)) {
        showWarning(parent, QStringLiteral("替换规则"), error);
        return;
    }
    RulesEditor editor(parent, std::move(draft), editorText);
    editor.exec();
}

}  // namespace lumetta::app
