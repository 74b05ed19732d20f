/*
 * Builds the fixed-size about dialog. The banner runs edge to edge in an outer column with no
 * margins, and an inner column with margins holds the name, the captions and values side by side,
 * the contact link, the notice and the buttons. The program handles links in the contact label
 * itself rather than leaving them to the label, so a failure to open one can be told in a warning.
 * Every widget gets an object name, through namedLabel for labels and from its own text for
 * buttons.
 */
#include "app/web/aboutwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/platform/addressopener.h"
#include "app/shell/alwaysontop.h"
#include "app/web/aboutbanner.h"
#include "app/web/sitelinks.h"

namespace lumetta::app {

namespace {

// The banner's width in pixels.
constexpr int kWindowWidth = 420;
constexpr char kContactAddress[] = "mailto:lumetta@example.org";

// Labels are created with the window as parent, so the window owns and deletes them.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent, const QString& site) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("关于Lumetta"));

    auto* banner = namedLabel(this, "横幅", {});
    banner->setPixmap(aboutBanner(QSize(kWindowWidth, 84)));

    auto* product = namedLabel(this, "产品名称", QStringLiteral("Lumetta(Zembra Varezirove)"));
    QFont bold = product->font();
    bold.setBold(true);
    // Scaled from the label's own font, so the name is 1.2 times the size of whatever the default
    // font is.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    product->setFont(bold);

    // The captions and the values are two labels side by side: their lines pair up.
    auto* captions = namedLabel(this, "说明文字",
                                QStringLiteral("内核版本：\n编译时间：\n\n"
                                               "繁简转换：OpenCC\n"
                                               "界面：Qt 6\n"
                                               "感谢每一位提出建议和报告问题的用户。"));
    captions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* version = namedLabel(this, "版本", {});
    version->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* contact = namedLabel(
        this, "联系方式",
        QStringLiteral("联系作者：<a href=\"%1\">lumetta@example.org</a>").arg(kContactAddress));
    contact->setTextFormat(Qt::RichText);
    // Turned off so that clicks reach linkActivated below instead of being opened by the label.
    contact->setOpenExternalLinks(false);
    connect(contact, &QLabel::linkActivated, this, [this](const QString& link) {
        // openAddress reports failure through its result, and the user then sees the link in a
        // warning.
        if (!platform::openAddress(QUrl(link)))
            showWarning(this, QStringLiteral("提示"), QStringLiteral("无法打开：%1").arg(link));
    });

    auto* notice = namedLabel(this, "声明",
                              QStringLiteral("本软件为免费软件，可以自由复制和传播。"
                                             "排版结果请在发表前自行校对。"));
    notice->setWordWrap(true);

    auto* news = new QPushButton(QStringLiteral("最新信息"), this);
    news->setObjectName(news->text());
    // site is captured by value, so the handler still has it after the constructor returns.
    connect(news, &QPushButton::clicked, this,
            [this, site] { openSitePage(this, site, kHomePagePath); });
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(close->text());
    // The default button, so Enter closes the window.
    close->setDefault(true);
    // Closing rejects the dialog, since the window has nothing to accept.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 10, 16, 12);
    body->addWidget(product);
    auto* values = new QHBoxLayout;
    values->addWidget(captions);
    // Stretch 1 gives the spare width to the values, so the captions keep their natural width.
    values->addWidget(version, 1, Qt::AlignTop);
    body->addLayout(values);
    body->addWidget(contact);
    body->addWidget(notice);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(news);
    buttons->addWidget(close);
    body->addLayout(buttons);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // With no spacing and no margins, the banner meets the window's edges and the body directly.
    column->setSpacing(0);
    column->addWidget(banner);
    column->addLayout(body);
    // layout() is the column just set on the window; SetFixedSize holds the window at its size
    // hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Filled once the window exists, so that the two values stand beside their captions.
    version->setText(QStringLiteral("3.0.8\n2009-12-04 02:50:50"));
}

}  // namespace lumetta::app
