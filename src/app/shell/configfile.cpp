/*
 * Wraps one INI path: read loads it whole, and each update re-loads the file, applies the change
 * and saves it, refusing to save when the load failed. fail keeps the reason only for the first
 * failure in the object's life, so takeUnreportedError yields that text once and an empty string
 * every time after.
 */
#include "app/shell/configfile.h"

#include <system_error>

namespace lumetta::app {

ConfigFile::ConfigFile(std::filesystem::path path) : m_path(std::move(path)) {}

config::IniFile ConfigFile::read() {
    config::IniFile file;
    std::string error;
    if (!config::IniFile::load(m_path.string(), file, &error)) fail(error);
    return file;
}

bool ConfigFile::update(const std::function<void(config::IniFile&)>& change) {
    config::IniFile file;
    std::string error;
    if (!config::IniFile::load(m_path.string(), file, &error)) {
        // Saving over a file that could not be read would lose the keys in it.
        fail(error);
        return false;
    }
    change(file);
    std::error_code ignored;
    // A failure to make the parent folder is dropped here; the save that follows is what reports
    // an error.
    std::filesystem::create_directories(m_path.parent_path(), ignored);
    if (!file.save(m_path.string(), &error)) {
        fail(error);
        return false;
    }
    return true;
}

QString ConfigFile::takeUnreportedError() {
    return std::exchange(m_unreported, QString());
}

void ConfigFile::fail(const std::string& reason) {
    if (m_reported) return;
    m_reported = true;
    m_unreported =
        QStringLiteral("配置文件 %1 无法读写：%2")
            .arg(QString::fromStdString(m_path.string()), QString::fromStdString(reason));
}

}  // namespace lumetta::app
