#pragma once
// What the window tests share: a private config.ini for each test, a started main window, and
// answering the message boxes the window opens (recording what they said).

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/shell/mainwindow.h"
#include "core/config/inifile.h"
#include "core/config/optionsconfig.h"
#include "core/text/codec.h"

namespace lumetta::app::testing {

// Writes `bytes` as the whole file at `path`.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The whole file at `path`, or "<unreadable>".
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Points LUMETTA_CONFIG at a config.ini in a fresh temporary folder for the test's lifetime.
class PrivateConfig {
public:
    PrivateConfig() { qputenv("LUMETTA_CONFIG", path().toLocal8Bit()); }
    ~PrivateConfig() { qunsetenv("LUMETTA_CONFIG"); }

    QString path() const { return m_folder.filePath(QStringLiteral("config.ini")); }
    QString folder() const { return m_folder.path(); }

    // Writes config.ini from UTF-8 lines "key=value" (stored as GB18030, CR LF).
    void write(const QStringList& lines) const {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString content = QStringLiteral("[doradevozi]\r\n") +
                                lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        const std::string bytes = text::utf8ToGb18030(content.toStdString());
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Appends one line given in UTF-8 around raw bytes (such as the 0xFF of stored line breaks).
    void appendLine(const std::string& utf8Key, const std::string& rawValue) const {
        QFile file(path());
        QVERIFY(file.open(QIODevice::Append));
        const std::string line = text::utf8ToGb18030(utf8Key) + "=" + rawValue + "\r\n";
        file.write(line.data(), static_cast<qint64>(line.size()));
    }

    config::IniFile read() const {
        config::IniFile file;
        config::IniFile::load(path().toStdString(), file);
        return file;
    }

    // A key's stored value as UTF-8, or "<missing>".
    QString value(const char* key) const {
        const auto stored = read().value(config::kSection, text::utf8ToGb18030(key));
        return stored ? QString::fromStdString(text::gb18030ToUtf8(*stored))
                      : QStringLiteral("<missing>");
    }

private:
    QTemporaryDir m_folder;
};

// Answers every message box that opens while it lives, with the next of `answers` or else its
// default button, and keeps their texts in order. A file dialog gets `fileDialogAnswer` (an
// empty text cancels it); the name it proposed is kept.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer() {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                QAbstractButton* button =
                    answers.isEmpty() ? box->defaultButton() : box->button(answers.takeFirst());
                if (button)
                    button->click();
                else
                    box->accept();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                const QStringList chosen = dialog->selectedFiles();
                proposedFileName = chosen.isEmpty() ? QString() : QFileInfo(chosen[0]).fileName();
                if (fileDialogAnswer.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(fileDialogAnswer);
                    QMetaObject::invokeMethod(dialog, "accept");
                }
            }
        });
        m_poll.start(10);
    }
    QStringList texts;
    QList<QMessageBox::StandardButton> answers;
    QString fileDialogAnswer;
    QString proposedFileName;

private:
    QTimer m_poll;
};

// The child of `window` of that object name; a missing one ends the test program at once.
template <typename Control>
Control* control(QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromUtf8(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

inline std::unique_ptr<MainWindow> startWindow(const QStringList& arguments = {}) {
    auto window = std::make_unique<MainWindow>();
    window->startUp(arguments);
    return window;
}

// What most window tests start from: a private config.ini, message boxes answered, and a
// started main window. Made in a test's init() and dropped in its cleanup(); the window goes
// first, while its config and answerer still exist.
struct StartedWindow {
    PrivateConfig config;
    MessageBoxAnswerer answers;
    std::unique_ptr<MainWindow> window = startWindow();
};

}  // namespace lumetta::app::testing
