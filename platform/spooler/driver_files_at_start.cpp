#include "spooler/driver_files_at_start.h"

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/files.h"
#include "base/winplat.h"
#include "spooler/driver_store.h"
#include "spooler/driver_subfolders.h"
#include "spooler/registry_key.h"

namespace fs = std::filesystem;

namespace winplat::spooler {
namespace {

// Moves a file waiting in a numbered subfolder over the file of its name in the version folder, and has the
// drivers that named it where it waited name it there. Their records are written and the file moved in one
// transaction, which a failed move (either file is held still) undoes; `drivers` then name it where it is.
void take_usual_place(const Environment& environment, const ListedEntry& subfolder, const ListedEntry& file,
                      std::vector<DriverRecord>* drivers) {
  const std::u16string waiting = subfolder.name + u"\\" + file.name;
  std::vector<DriverRecord> renamed;
  for (DriverRecord driver : *drivers) {
    if (driver.rename_file(waiting, file.name)) renamed.push_back(std::move(driver));
  }
  if (renamed.empty()) return;
  const std::u16string usual = driver_version_directory(environment) + u"\\" + file.name;
  bool moved = false;
  const LONG result = write_transaction([&]() -> LONG {
    for (const DriverRecord& driver : renamed) {
      if (const LONG saved = save_driver(driver)) return saved;
    }
    // A busy store runs this again, after the move.
    if (!moved && !MoveFileExW(file.path.c_str(), usual.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return static_cast<LONG>(GetLastError());
    }
    moved = true;
    return ERROR_SUCCESS;
  });
  if (result != ERROR_SUCCESS) {
    // The records still name the file where it waited: it goes back there.
    if (moved) MoveFileExW(usual.c_str(), file.path.c_str(), 0);
    return;
  }
  for (DriverRecord& driver : *drivers) driver.rename_file(waiting, file.name);
}

// Deletes each file of the numbered subfolders that no driver names, and each subfolder left empty.
void delete_files_no_driver_names(const std::vector<NumberedSubfolder>& subfolders,
                                  const std::vector<DriverRecord>& drivers) {
  std::unordered_set<std::u16string> named;
  for (const DriverRecord& driver : drivers) {
    for (const std::u16string& file : driver.files()) named.insert(fold_case(file));
  }
  for (const NumberedSubfolder& subfolder : subfolders) {
    for (const ListedEntry& file : entries_of(subfolder.entry.path, fs::file_type::regular)) {
      const std::u16string relative = fold_case(subfolder.entry.name + u"\\" + file.name);
      if (!named.contains(relative)) DeleteFileW(file.path.c_str());
    }
    RemoveDirectoryW(subfolder.entry.path.c_str());  // only once it is empty
  }
}

}  // namespace

void complete_driver_file_changes() {
  for (const Environment& environment : kEnvironments) {
    std::vector<DriverRecord> drivers;
    // Without every driver, no file is known to be needed by none, nor is every driver that names one.
    if (installed_drivers(environment, &drivers) != ERROR_SUCCESS) continue;
    const std::vector<NumberedSubfolder> subfolders = numbered_subfolders(environment);
    for (const NumberedSubfolder& subfolder : subfolders) {
      for (const ListedEntry& file : entries_of(subfolder.entry.path, fs::file_type::regular)) {
        take_usual_place(environment, subfolder.entry, file, &drivers);
      }
    }
    delete_files_no_driver_names(subfolders, drivers);
  }
}

}  // namespace winplat::spooler
