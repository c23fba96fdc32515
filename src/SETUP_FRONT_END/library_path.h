#pragma once
// Where the setup program loads its modules from: a file in the resource folder.

#include <string>
#include <string_view>

// The folder, a backslash unless the folder ends with one, and the file name.
std::u16string LibraryInFolder(std::u16string_view folder, std::u16string_view file);
