#pragma once
// A driver's files in the driver folder: copied in when the driver is added, removed with it.

#include <string>
#include <vector>

#include "base/wintypes.h"
#include "spooler/store_paths.h"

namespace winplat::spooler {

// Copies the files a driver names into its environment's version folder. A name with a folder is copied
// from there; a bare name is looked for in the environment's driver folder, then in the version folder.
// APD_COPY_ALL_FILES copies every file, else a file is copied when it is missing or older in the version
// folder: by file version where both files have one, else by the time of the last write. A file that cannot be replaced because it is in use goes, with the others in use, into a new
// numbered subfolder of the version folder. On success `installed` holds each file's name relative to
// the version folder, in the order given.
DWORD install_driver_files(const Environment& environment, const std::vector<std::u16string>& given, DWORD flags,
                           std::vector<std::u16string>* installed);

// Deletes files (relative to the version folder). Those in use go, together, into a new numbered subfolder
// of the version folder, as Windows moves a loaded driver file aside until the next restart.
void delete_driver_files(const Environment& environment, const std::vector<std::u16string>& files);

}  // namespace winplat::spooler
