#pragma once
// Where the setup runs from: the folder of this loaded services library, beside which the setup keeps the
// process-stop tool, and the running program's own path.

#include <optional>
#include <string>

// The library's folder in lower case, without a final backslash; nothing when the library is not loaded
// under its own name.
std::optional<std::u16string> ServicesLibraryFolder();

// The running program's path (at most MAX_PATH characters); nothing when it cannot be read.
std::optional<std::u16string> RunningProgramPath();

// The text before the last backslash; the whole text when it has none.
std::u16string FolderOf(const std::u16string& path);
