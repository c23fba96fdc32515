#include "spooler/loaded_drivers.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/winplat.h"

namespace winplat::spooler {
namespace {

struct HeldDriverFiles {
  std::mutex mutex;
  std::filesystem::path root;              // the machine root they were opened in
  std::map<std::u16string, HANDLE> files;  // by path, letter case folded
  std::vector<HANDLE> moved;               // moved aside while held: still in use, no longer at their path
};

HeldDriverFiles& held() {
  static auto* instance = new HeldDriverFiles;
  return *instance;
}

// Takes the held files out of the table, to be closed outside its lock.
std::vector<HANDLE> take_all(HeldDriverFiles& drivers) {
  std::vector<HANDLE> files = std::exchange(drivers.moved, {});
  for (const auto& [path, file] : drivers.files) files.push_back(file);
  drivers.files.clear();
  return files;
}

void close_all(const std::vector<HANDLE>& files) {
  for (const HANDLE file : files) CloseHandle(file);
}

// Takes the files held for another machine root; the table then serves the current one.
std::vector<HANDLE> take_stale(HeldDriverFiles& drivers) {
  const std::filesystem::path root = machine_root();
  if (root == drivers.root) return {};
  drivers.root = root;
  return take_all(drivers);
}

}  // namespace

void hold_driver_file(std::u16string_view path) {
  auto& drivers = held();
  std::vector<HANDLE> stale;
  {
    const std::lock_guard lock(drivers.mutex);
    stale = take_stale(drivers);
    const std::u16string key = fold_case(path);
    if (!drivers.files.contains(key)) {
      const std::u16string name(path);
      const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) drivers.files.emplace(key, file);
    }
  }
  close_all(stale);
}

void held_driver_file_moved(std::u16string_view path) {
  auto& drivers = held();
  std::vector<HANDLE> stale;
  {
    const std::lock_guard lock(drivers.mutex);
    stale = take_stale(drivers);
    if (auto entry = drivers.files.extract(fold_case(path))) drivers.moved.push_back(entry.mapped());
  }
  close_all(stale);
}

void release_driver_files_of_other_roots() {
  auto& drivers = held();
  std::vector<HANDLE> stale;
  {
    const std::lock_guard lock(drivers.mutex);
    stale = take_stale(drivers);
  }
  close_all(stale);
}

void release_held_driver_files() {
  auto& drivers = held();
  std::vector<HANDLE> files;
  {
    const std::lock_guard lock(drivers.mutex);
    files = take_all(drivers);
  }
  close_all(files);
}

}  // namespace winplat::spooler
