#pragma once
// The local files of a drag and drop (text/uri-list), as full paths; other addresses are left out.

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace lumetta::app {

inline QStringList droppedLocalFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace lumetta::app
