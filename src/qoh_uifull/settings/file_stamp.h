#pragma once
// A file's last-write time and size, as a cache compares them to tell whether the file it read is still
// the one on disk.

#include <string>

#include "base/wintypes.h"

struct FileStamp {
  FILETIME written{};
  DWORD sizeHigh = 0;
  DWORD sizeLow = 0;

  bool operator==(const FileStamp& other) const;
};

// The file's stamp; a file that cannot be asked about (or an empty path) gets the zero stamp, which a
// file that appears later differs from.
FileStamp StampOfFile(const std::u16string& path);
