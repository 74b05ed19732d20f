/*
 * Marks the program's own clipboard writes with a format of its own, and tests the clipboard's
 * present content for that mark.
 */
#include "app/clipboard/ownclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lumetta::app {

namespace {

const QString kOwnWriteFormat = QStringLiteral("application/x-lumetta-typeset");

}  // namespace

void putOwnTextOnClipboard(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    // Only the format's presence is ever tested, so the value written under it does not matter.
    data->setData(kOwnWriteFormat, QByteArray("1"));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool clipboardHoldsOwnText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(kOwnWriteFormat);
}

}  // namespace lumetta::app
