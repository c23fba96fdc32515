// The seam of folders that refuse writes: their host paths, one per entry of a seam file of the root.

#include <algorithm>
#include <set>

#include "base/seams.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::seams {
namespace {

constexpr std::string_view kSeam = "refused_folders";

fs::path normalised(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

// Whether `path` lies below `folder`, compared component by component.
bool inside(const fs::path& path, const fs::path& folder) {
  auto part = path.begin();
  for (const auto& folder_part : folder) {
    if (part == path.end() || *part != folder_part) return false;
    ++part;
  }
  return part != path.end();
}

std::set<std::string> refused_folders() {
  std::set<std::string> folders;
  for (const auto& entry : read_seam(kSeam)) folders.insert(entry.second);
  return folders;
}

}  // namespace

void set_folder_refuses_writes(std::u16string_view windows_folder, bool refuses) {
  const auto host = map_path(windows_folder);
  if (!host) return;
  std::set<std::string> folders = refused_folders();
  if (refuses)
    folders.insert(normalised(*host).string());
  else
    folders.erase(normalised(*host).string());
  // Paths may hold '=', so they are the entries' values under numbered keys.
  SeamValues entries;
  for (const std::string& folder : folders) entries["folder" + std::to_string(entries.size())] = folder;
  if (entries.empty())
    remove_seam(kSeam);
  else
    write_seam(kSeam, entries);
}

bool refuses_writes(const fs::path& host_path) {
  const fs::path path = normalised(host_path);
  const std::set<std::string> folders = refused_folders();
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return inside(path, fs::path(folder)); });
}

}  // namespace winplat::seams
