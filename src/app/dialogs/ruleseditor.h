#pragma once
// RulesEditor: a small window in which rules.txt is written, beside what its rules alone do to
// the main window's text and a list of what is wrong with them. The preview follows the
// editing after a short pause, so that typing stays quick on a long text; edits are saved only
// when asked, and closing with unsaved edits asks whether to save them.

#include <QDialog>
#include <QTimer>

#include "app/dialogs/rulesdraft.h"

class QListWidget;
class QPlainTextEdit;

namespace lumetta::app {

class RulesEditor : public QDialog {
    Q_OBJECT
public:
    // `draft` is loaded already; `editorText` is the main window's text (lines ending in LF).
    RulesEditor(QWidget* parent, RulesDraft draft, QString editorText);

    const RulesDraft& draft() const { return m_draft; }

public slots:
    void reject() override;

private:
    void refreshPreview();
    bool save();

    RulesDraft m_draft;
    QString m_editorText;
    QPlainTextEdit* m_rules = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QListWidget* m_problems = nullptr;
    QTimer m_pause;
};

// Opens rules.txt at `path` in a RulesEditor over `parent`; a file that cannot be edited is
// told instead.
void editReplacementRules(QWidget* parent, const QString& path, const QString& editorText);

}  // namespace lumetta::app
