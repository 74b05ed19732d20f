#pragma once
// Where the user's config.ini lives. In order: the file that LUMETTA_CONFIG names; config.ini
// beside the program when it exists there and can be rewritten (portable use); otherwise
// $XDG_CONFIG_HOME/lumetta/config.ini, by default ~/.config/lumetta/config.ini.
// Nothing is created: the file and its folder may not exist yet.

#include <filesystem>
#include <string>

namespace lumetta::config {

// What decides the location. Empty texts stand for unset variables.
struct ConfigLocationContext {
    std::string lumettaConfig;  // $LUMETTA_CONFIG
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME
    std::string home;           // $HOME, or the account's home folder when HOME is unset
    std::filesystem::path programDirectory;
};

// The context of this process: its environment and the folder of its executable.
ConfigLocationContext currentConfigLocationContext();

std::filesystem::path configFilePath(const ConfigLocationContext& context);

inline std::filesystem::path configFilePath() {
    return configFilePath(currentConfigLocationContext());
}

// The batch window's default output folder, "批量排版默认文件夹": beside config.ini when that
// is named by LUMETTA_CONFIG or lies beside the program (portable use), else in
// `documentsFolder`, the user's documents folder.
std::filesystem::path defaultBatchOutputFolder(const ConfigLocationContext& context,
                                               const std::filesystem::path& documentsFolder);

}  // namespace lumetta::config
