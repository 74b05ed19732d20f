/*
 * Implements the session clipboard on Qt's application clipboard. Qt's dataChanged is passed on as
 * changed(), and each query reads the clipboard's present mime data afresh, so this class keeps no
 * state of its own.
 */
#include "app/clipboard/qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/clipboard/clipboardformats.h"

namespace lumetta::app {

namespace {

class QtClipboard : public SessionClipboard {
public:
    QtClipboard() {
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &SessionClipboard::changed);
    }

    QString text() const override { return QGuiApplication::clipboard()->text(); }

    bool holdsOwnText() const override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(kOwnWriteFormat);
    }

    // A clipboard without the hint format yields an empty byte array, which isSecretHint does not
    // take for secret.
    bool holdsSecret() const override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && isSecretHint(data->data(kPasswordManagerHintFormat));
    }

    void putOwnText(const QString& text) override {
        auto* data = new QMimeData;
        data->setText(text);
        data->setData(kOwnWriteFormat, QByteArray("1"));
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

}  // namespace

std::unique_ptr<SessionClipboard> createQtClipboard() {
    return std::make_unique<QtClipboard>();
}

}  // namespace lumetta::app
