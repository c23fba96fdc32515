#include "spooler/driver_subfolders.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "base/files.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::spooler {
namespace {

// The number a subfolder name stands for when it is written as the spooler writes numbers, else none.
std::optional<unsigned> number_of(std::u16string_view name) {
  const std::string text = to_utf8(name);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || std::to_string(number) != text) return std::nullopt;
  return number;
}

}  // namespace

std::vector<ListedEntry> entries_of(const std::u16string& windows_folder, fs::file_type type) {
  std::vector<ListedEntry> entries;
  const auto host_folder = map_path(windows_folder);
  if (!host_folder) return entries;
  std::error_code ec;
  for (fs::directory_iterator it(*host_folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code status_ec;
    if (it->symlink_status(status_ec).type() != type) continue;
    ListedEntry entry{from_utf8(it->path().filename().string()), {}};
    entry.path = windows_folder + u"\\" + entry.name;
    if (map_path(entry.path) != it->path()) continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<NumberedSubfolder> numbered_subfolders(const Environment& environment) {
  std::vector<NumberedSubfolder> subfolders;
  for (ListedEntry& entry : entries_of(driver_version_directory(environment), fs::file_type::directory)) {
    if (const auto number = number_of(entry.name)) subfolders.push_back({*number, std::move(entry)});
  }
  std::sort(subfolders.begin(), subfolders.end(),
            [](const NumberedSubfolder& a, const NumberedSubfolder& b) { return a.number < b.number; });
  return subfolders;
}

std::optional<std::u16string> new_numbered_subfolder(const Environment& environment) {
  const std::vector<NumberedSubfolder> made = numbered_subfolders(environment);
  for (unsigned number = made.empty() ? 1 : made.back().number + 1;; ++number) {
    const std::u16string name = from_utf8(std::to_string(number));
    if (CreateDirectoryW((driver_version_directory(environment) + u"\\" + name).c_str(), nullptr)) return name;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
}

}  // namespace winplat::spooler
