#pragma once
// File names between Qt's text and the file system's bytes, which the core works with.

#include <QFile>
#include <QString>
#include <string>

namespace lumetta::app {

inline std::string toFileSystemPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline QString fromFileSystemPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace lumetta::app
