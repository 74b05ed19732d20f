#pragma once
// The user's config.ini as the desktop program uses it: read once at start-up, and changed
// key by key afterwards (each change re-reads the file, applies itself and saves atomically,
// as private-profile writes do). A failed write leaves the old file intact; its reason is kept
// until the window has shown it, so that the user hears of it once, not at every run.

#include <QString>
#include <filesystem>
#include <functional>

#include "core/config/inifile.h"

namespace lumetta::app {

class ConfigFile {
public:
    explicit ConfigFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }

    // The file as stored; a missing or unreadable file reads as empty (defaults apply).
    config::IniFile read();

    // Applies `change` to the stored file and saves it. False when it could not be saved.
    bool update(const std::function<void(config::IniFile&)>& change);

    // The first failure not yet shown to the user, then empty.
    QString takeUnreportedError();

private:
    void fail(const std::string& reason);

    std::filesystem::path m_path;
    QString m_unreported;
    bool m_reported = false;
};

}  // namespace lumetta::app
