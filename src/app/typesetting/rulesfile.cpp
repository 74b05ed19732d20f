/*
 * Caches the parsed rules, keyed by the file's modification time and size, and parses again only
 * when either changes or after a failed read. Every problem, from parsing or from a run, goes
 * through tellOnce, which records its full text in one set, so a message is appended to the
 * caller's list only the first time.
 */
#include "app/typesetting/rulesfile.h"

#include <QFile>
#include <QFileInfo>

namespace lumetta::app {

namespace {

QString told(const engine::RuleProblem& problem) {
    return QStringLiteral("替换规则") + describeRuleProblem(problem);
}

}  // namespace

QString describeRuleProblem(const engine::RuleProblem& problem) {
    return QStringLiteral("第%1行：%2")
        .arg(problem.lineNumber)
        .arg(QString::fromStdString(problem.reason));
}

std::shared_ptr<const engine::ReplacementRules> RulesFile::rules(QStringList& untold) {
    const QFileInfo info(m_path);
    // A missing file drops the cache, so if the file comes back with the same time and size it is
    // still parsed again.
    if (!info.exists()) {
        tellOnce(QStringLiteral("替换规则文件不存在：%1").arg(m_path), untold);
        m_read = false;
        m_rules.reset();
        return nullptr;
    }
    // Example: a file untouched since the last call gives back the same shared rules object
    // without being opened.
    if (m_read && info.lastModified() == m_modified && info.size() == m_size) return m_rules;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        tellOnce(QStringLiteral("替换规则文件无法读取：%1").arg(file.errorString()), untold);
        m_read = false;
        m_rules.reset();
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    auto parsed = std::make_shared<engine::ReplacementRules>(
        engine::ReplacementRules::parse(std::string_view(bytes.constData(), bytes.size())));
    // The rules are kept and used even when some lines have problems; those problems are told here
    // once and not again until the file changes.
    for (const engine::RuleProblem& problem : parsed->problems()) tellOnce(told(problem), untold);
    m_read = true;
    m_modified = info.lastModified();
    m_size = info.size();
    m_rules = std::move(parsed);
    return m_rules;
}

void RulesFile::noteRunProblems(const std::vector<engine::RuleProblem>& problems,
                                QStringList& untold) {
    for (const engine::RuleProblem& problem : problems) tellOnce(told(problem), untold);
}

void RulesFile::tellOnce(const QString& problem, QStringList& untold) {
    // Messages are compared as whole text, so the same reason on another line number counts as
    // new.
    if (m_told.contains(problem)) return;
    m_told.insert(problem);
    untold << problem;
}

}  // namespace lumetta::app
