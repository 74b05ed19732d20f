/*
 * Builds a dialog with two plain-text boxes for the head and tail signatures, an enable check box
 * and one shared right-click menu. An event filter on both boxes' viewports moves the focus to
 * whichever box the mouse passes over and opens the menu on a right-button release, and every menu
 * action works on target(), the focused box. The caller reads the texts through headSignature and
 * tailSignature, while the check box reports each click to the caller straight away.
 */
#include "app/dialogs/signaturedialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/alwaysontop.h"

namespace lumetta::app {

namespace {

QPlainTextEdit* signatureBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The window's own menu replaces the box's.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    // Tracking lets the viewport receive MouseMove without a button held, which the
    // focus-follows-mouse filter needs.
    box->viewport()->setMouseTracking(true);
    return box;
}

}  // namespace

SignatureDialog::SignatureDialog(QWidget* parent, const QString& head, const QString& tail,
                                 bool enabled, std::function<void(bool)> enabledChanged)
    : QDialog(parent) {
    setObjectName(QStringLiteral("SignatureDialog"));
    setWindowTitle(QStringLiteral("首尾签名设置 (按Esc关闭)"));
    inheritAlwaysOnTop(this, parent);

    m_head = signatureBox(this, "首签名编辑框", head);
    m_tail = signatureBox(this, "尾签名编辑框", tail);
    auto* note = new QLabel(QStringLiteral("注：当填写了文首签名或文尾签名，则在每次排版时都会被自"
                                           "动加入排版的文章，如果不需要加首尾"
                                           "签名，将上面两个文本框留空即可。"),
                            this);
    note->setWordWrap(true);
    m_enabled = new QCheckBox(QStringLiteral("启用"), this);
    m_enabled->setObjectName(QStringLiteral("启用"));
    m_enabled->setChecked(enabled);
    // The callback gets the new checked state on each user click, before and regardless of 确定;
    // setChecked above does not emit clicked.
    connect(m_enabled, &QCheckBox::clicked, this, std::move(enabledChanged));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("确定"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("文首签名：(自动在文章首处增加本段文字)"), this));
    layout->addWidget(m_head);
    layout->addWidget(new QLabel(QStringLiteral("文尾签名：(自动在文章尾部增加本段文字)"), this));
    layout->addWidget(m_tail);
    layout->addWidget(note);
    auto* row = new QHBoxLayout;
    row->addWidget(m_enabled);
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    resize(480, 400);

    // The viewports, not the boxes, receive the mouse events, so the filter is installed on them.
    for (QPlainTextEdit* box : {m_head, m_tail}) box->viewport()->installEventFilter(this);
    buildMenu();
}

QString SignatureDialog::headSignature() const {
    return m_head->toPlainText();
}

QString SignatureDialog::tailSignature() const {
    return m_tail->toPlainText();
}

// Falls back to the tail box whenever the head box lacks focus, including when neither box has it.
QPlainTextEdit* SignatureDialog::target() const {
    return m_head->hasFocus() ? m_head : m_tail;
}

void SignatureDialog::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("菜单"));
    const auto add = [this](QMenu* menu, const char* caption, std::function<void()> action) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        // Object names copy the captions, accelerator marks included.
        item->setObjectName(item->text());
        connect(item, &QAction::triggered, this, std::move(action));
    };
    // Each macro is inserted as literal text at the target's cursor; it points to a string literal
    // that lives for the whole program, so capturing the pointer is enough.
    const auto insert = [this](const char* macro) {
        return [this, macro] { target()->insertPlainText(QString::fromUtf8(macro)); };
    };
    add(m_menu, "剪切(&T)", [this] { target()->cut(); });
    add(m_menu, "复制(&C)", [this] { target()->copy(); });
    add(m_menu, "粘贴(&P)", [this] { target()->paste(); });
    // Removing the selection through the cursor deletes it without touching the clipboard.
    add(m_menu, "删除(&D)", [this] { target()->textCursor().removeSelectedText(); });
    m_menu->addSeparator();
    add(m_menu, "全选(&A)", [this] { target()->selectAll(); });
    m_menu->addSeparator();
    QMenu* dates = m_menu->addMenu(QStringLiteral("插入日期(&D)"));
    add(dates, "插入#YYYY-#MM-#DD(效果为：2000-01-02)", insert("#YYYY-#MM-#DD"));
    add(dates, "插入#YYYY年#MM月#DD日(效果为:2000年01月02日)", insert("#YYYY年#MM月#DD日"));
    add(dates, "插入YYYY/MM/DD(效果为:2000/01/02)", insert("#YYYY/#MM/#DD"));
    add(dates, "插入DD.MM.YYYY(效果为:02.01.2000)", insert("#YYYY.#MM.#DD"));
    add(dates, "插入#YYYY(效果为:2000)", insert("#YYYY"));
    add(dates, "插入#MM(效果为:01)", insert("#MM"));
    add(dates, "插入#DD(效果为:02)", insert("#DD"));
    QMenu* times = m_menu->addMenu(QStringLiteral("插入时间(&T)"));
    add(times, "插入#HH:#II:#SS(效果为: 13:20:59)", insert("#HH:#II:#SS"));
    add(times, "插入#HH:#II(效果为: 13:20)", insert("#HH:#II"));
    add(m_menu, "插入当前时间(&A)   (效果为:2000年01月02日 13:20:59)",
        insert("#YYYY年#MM月#DD日 #HH:#II:#SS"));
}

bool SignatureDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only the two viewports are filtered, so anything that is not the head's viewport is the
    // tail's.
    QPlainTextEdit* box = watched == m_head->viewport() ? m_head : m_tail;
    if (event->type() == QEvent::MouseMove) {
        // The box under the mouse takes the focus, and so becomes the menu's target.
        box->setFocus(Qt::MouseFocusReason);
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The release is consumed so no other handler sees the right click.
        m_menu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lumetta::app
