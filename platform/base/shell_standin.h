#pragma once
// The shell's stand-in: every machine root's Windows folder holds "explorer.exe", a link to the platform's
// idle program (beside the platform library), which a process of the root can start and stop as the shell.

#include <filesystem>

namespace winplat {

// Links <root>/c/windows/explorer.exe to the idle program unless something of that name is there already;
// called when a root's Windows folder is first made.
void place_shell_standin(const std::filesystem::path& root);

}  // namespace winplat
