#pragma once
// The two quick bars: rows of buttons that show (and, with the command surface, switch) the
// typesetting options. They hold no state of their own: `showOptions` makes them mirror a
// TypesetOptions.

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include "app/shell/mainwindowlayout.h"
#include "core/engine/typesetoptions.h"

namespace lumetta::app {

class UpperQuickBar : public QWidget {
    Q_OBJECT
public:
    explicit UpperQuickBar(QWidget* parent = nullptr);

    void showOptions(const engine::TypesetOptions& options);
    void placeToolsButton(int left, bool visible);

    QToolButton* indentButton;       // "段首缩进"
    QToolButton* lineBreaksButton;   // "合并换行"
    QToolButton* noiseButton;        // "修正干扰符"
    QToolButton* joinLinesButton;    // "删除非段落换行"
    QToolButton* signaturesButton;   // "启用首尾签名"
    QToolButton* saveEditingButton;  // "保存编辑现场"
    QToolButton* toolsButton;        // "排版小工具"
};

class LowerQuickBar : public QWidget {
    Q_OBJECT
public:
    explicit LowerQuickBar(QWidget* parent = nullptr);

    void showOptions(const engine::TypesetOptions& options);
    void placeControls(const LowerQuickBarControls& lefts, bool radiosVisible);

    QRadioButton* traditionalRadio;    // "繁體字"
    QRadioButton* simplifiedRadio;     // "简体字"
    QRadioButton* unchangedRadio;      // "无变化"
    QToolButton* copyAfterRunButton;   // "排版后拷贝"
    QToolButton* cutAfterRunButton;    // "排版后剪切"
    QToolButton* minimizeButton;       // "排版后最小化窗口"
    QToolButton* copyToTypesetButton;  // "复制即排版(    )"
    QLabel* explanationLabel;          // "说明", inside the parentheses of the button above
};

}  // namespace lumetta::app
