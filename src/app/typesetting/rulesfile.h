#pragma once
// RulesFile: the replacement rules of rules.txt beside config.ini, as the window's runs use
// them. The file is read again when it changes, so an edit takes effect at the next run; each
// problem with it (a rule that cannot be read, a pattern that gave up on a text) is told once.

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/engine/replacementrules.h"

namespace lumetta::app {

// "第N行：why", as the window and the rules editor tell a problem of the rules file.
QString describeRuleProblem(const engine::RuleProblem& problem);

class RulesFile {
public:
    explicit RulesFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // The rules as the file holds them now: none where it is missing or unreadable. What is
    // wrong with the file and has not been told yet is appended to `untold`.
    std::shared_ptr<const engine::ReplacementRules> rules(QStringList& untold);
    // The problems a run met applying the rules; those not told yet are appended to `untold`.
    void noteRunProblems(const std::vector<engine::RuleProblem>& problems, QStringList& untold);

private:
    void tellOnce(const QString& problem, QStringList& untold);

    QString m_path;
    bool m_read = false;
    QDateTime m_modified;
    qint64 m_size = -1;
    std::shared_ptr<const engine::ReplacementRules> m_rules;
    QSet<QString> m_told;
};

}  // namespace lumetta::app
