#pragma once
// The system programs every machine root holds, as links to the platform's own programs beside the platform
// library: the shell "explorer.exe" in the Windows folder (the idle program, which a process of the root can
// start and stop as the shell) and "RUNDLL32.EXE" in the system folder (which prints a printer's test page).

#include <filesystem>

namespace winplat {

// Each links its program into the root unless something of its name is there already; a link whose program
// is gone (the folder of the platform that made it was moved or deleted) counts as nothing and is replaced.
// The shell is placed when a root's Windows folder is first made, so that a root may lose its shell later;
// RUNDLL32.EXE on every preparation of a root, so that roots made before it existed get it too.
void place_shell_standin(const std::filesystem::path& root);
void place_rundll32_standin(const std::filesystem::path& root);

}  // namespace winplat
