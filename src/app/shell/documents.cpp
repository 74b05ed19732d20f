// MainWindow's document family: the file associated with the editor and the window title.
#include <QFile>
#include <QFileInfo>

#include "shell/apptitle.h"
#include "shell/editor.h"
#include "shell/mainwindow.h"
#include "shell/statusbar.h"
#include "text/codec.h"

namespace lumetta::app {

void MainWindow::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showStatus(QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString()));
        return;
    }
    const QByteArray raw = file.readAll();
    const std::string_view bytes(raw.constData(), static_cast<std::size_t>(raw.size()));
    m_editor->setEngineText(text::decodeText(bytes, text::detectFormat(bytes)));
    m_currentFilePath = path;
    updateTitle();
}

void MainWindow::updateTitle() {
    const QString title = QString::fromUtf8(AppTitle);
    if (m_currentFilePath.isEmpty()) {
        setWindowTitle(title);
        return;
    }
    setWindowTitle(QFileInfo(m_currentFilePath).fileName() + QStringLiteral(" - ") + title);
}

}  // namespace lumetta::app
