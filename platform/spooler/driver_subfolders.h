#pragma once
// The numbered subfolders of an environment's version folder ("1", "2", ...), where the spooler puts driver
// files it cannot replace or delete while they are in use, and the listing of folders they are read with.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "spooler/store_paths.h"

namespace winplat::spooler {

// An entry of a folder as the host listed it: its name and the Windows path that leads to it.
struct ListedEntry {
  std::u16string name;
  std::u16string path;
};

// The entries of a Windows folder of one type (a regular file, a folder), never following a link. An entry
// whose name the Windows path would take elsewhere (a name holding "\" or "..", a character no Windows name
// may hold, bytes that are no UTF-8) is left out, so that every call on a listed path reaches the entry.
std::vector<ListedEntry> entries_of(const std::u16string& windows_folder, std::filesystem::file_type type);

struct NumberedSubfolder {
  unsigned number;
  ListedEntry entry;
};

// The environment's numbered subfolders, in the order of their numbers, which is the order they were made in.
std::vector<NumberedSubfolder> numbered_subfolders(const Environment& environment);

// Makes a numbered subfolder above every one there and answers its name; none, with the last error set,
// when it cannot be made.
std::optional<std::u16string> new_numbered_subfolder(const Environment& environment);

}  // namespace winplat::spooler
