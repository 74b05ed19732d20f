/*
 * Holds a rules file's text as two copies, the draft being edited and the last text read or
 * written, and compares them to tell whether anything is unsaved. load fills both, preview runs
 * the draft's rules through the engine on a given text, and save writes the draft and only then
 * marks it saved.
 */
#include "app/dialogs/rulesdraft.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

#include "app/shell/enginetext.h"
#include "app/typesetting/rulesfile.h"
#include "core/engine/replacementrules.h"

namespace lumetta::app {

namespace {

// What a new rules file starts from: the format in brief, as comments that change nothing.
const char kNewFileText[] =
    "# 替换规则：每行一条，按顺序应用于全文，在其他排版过程之前。\n"
    "#   查找 => 替换          字面文字\n"
    "#   re:正则表达式 => 替换  $1…$99 代表分组，$$ 代表美元符号\n"
    "#   查找 =>               删除查找到的文字\n"
    "# 以 # 开头的行是注释。\n";

}  // namespace

bool RulesDraft::load(QString& error) {
    QFile file(m_path);
    if (!file.exists()) {
        // Both copies get the template, so a fresh draft counts as unmodified until it is edited.
        m_text = m_saved = QString::fromUtf8(kNewFileText);
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法读取替换规则文件：%1").arg(file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The decoder flags invalid bytes, so such a file is refused instead of being loaded with
    // replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        error = QStringLiteral("替换规则文件不是 UTF-8 文本：%1").arg(m_path);
        return false;
    }
    m_text = m_saved = text;
    return true;
}

RulesDraft::Preview RulesDraft::preview(const QString& editorText) const {
    const QByteArray utf8 = m_text.toUtf8();
    const engine::ReplacementRules rules =
        engine::ReplacementRules::parse(std::string_view(utf8.constData(), utf8.size()));
    // Copied so that applying the rules can append its own problems after those found while
    // parsing.
    std::vector<engine::RuleProblem> problems = rules.problems();
    Preview preview;
    preview.text =
        fromEngineText(engine::applyReplacementRules(toEngineText(editorText), rules, problems));
    // Problems met while applying come after those of parsing; the lines keep their order.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const engine::RuleProblem& a, const engine::RuleProblem& b) {
                         return a.lineNumber < b.lineNumber;
                     });
    for (const engine::RuleProblem& problem : problems)
        preview.problems << describeRuleProblem(problem);
    return preview;
}

bool RulesDraft::save(QString& error) {
    QSaveFile file(m_path);
    const QByteArray bytes = m_text.toUtf8();
    // QSaveFile writes to a separate file and replaces the target only on commit; a short write
    // skips commit, so the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("无法保存替换规则文件：%1").arg(file.errorString());
        return false;
    }
    m_saved = m_text;
    return true;
}

}  // namespace lumetta::app
