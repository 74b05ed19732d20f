/*
 * Gathers what decides the config location from this process: environment variables, the account's
 * home folder and the folder of the executable read from /proc/self/exe. configFilePath and
 * defaultBatchOutputFolder then resolve paths from that context alone, without reading the process
 * themselves.
 */
#include "core/config/configlocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace lumetta::config {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string accountHome() {
    // A null entry or a null home gives an empty home, and the fallback base then becomes the
    // relative path ".config".
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

// Saving replaces config.ini through a temporary file beside it, so portable use needs the
// folder to be writable as well as the file.
bool isRewritable(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    return access(file.c_str(), W_OK) == 0 && access(file.parent_path().c_str(), W_OK) == 0;
}

}  // namespace

ConfigLocationContext currentConfigLocationContext() {
    ConfigLocationContext context;
    context.lumettaConfig = environmentValue("LUMETTA_CONFIG");
    context.xdgConfigHome = environmentValue("XDG_CONFIG_HOME");
    context.home = environmentValue("HOME");
    if (context.home.empty()) context.home = accountHome();
    std::error_code error;
    // When the link cannot be read, programDirectory stays empty and configFilePath skips the
    // portable check.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) context.programDirectory = executable.parent_path();
    return context;
}

std::filesystem::path configFilePath(const ConfigLocationContext& context) {
    // The named file is used whether or not it exists.
    if (!context.lumettaConfig.empty()) return context.lumettaConfig;
    if (!context.programDirectory.empty()) {
        const std::filesystem::path beside = context.programDirectory / "config.ini";
        if (isRewritable(beside)) return beside;
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    const std::filesystem::path xdg = context.xdgConfigHome;
    const std::filesystem::path base =
        xdg.is_absolute() ? xdg : std::filesystem::path(context.home) / ".config";
    return base / "lumetta" / "config.ini";
}

std::filesystem::path defaultBatchOutputFolder(const ConfigLocationContext& context,
                                               const std::filesystem::path& documentsFolder) {
    const std::filesystem::path config = configFilePath(context);
    // This is true when LUMETTA_CONFIG is set, or when configFilePath chose the program's own
    // config.ini. Example: a program in /opt/x with a rewritable /opt/x/config.ini gives
    // /opt/x/批量排版默认文件夹.
    const bool besideConfig =
        !context.lumettaConfig.empty() ||
        (!context.programDirectory.empty() && config.parent_path() == context.programDirectory);
    return (besideConfig ? config.parent_path() : documentsFolder) / "批量排版默认文件夹";
}

}  // namespace lumetta::config
