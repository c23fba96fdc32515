#include "base/process_program.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/process_command_line.h"
#include "base/winerror.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat::spawn {
namespace {

bool is_program(const fs::path& host) {
  std::error_code ec;
  return fs::is_regular_file(host, ec);
}

// Maps a Windows path to an existing program, else sets `error` for what is missing.
std::optional<fs::path> resolve(std::u16string_view windows_path, DWORD& error) {
  const auto host = map_path(windows_path);
  if (host && is_program(*host)) return host;
  std::error_code ec;
  error = host && fs::is_directory(host->parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  return std::nullopt;
}

bool has_extension(std::u16string_view name) {
  const auto last_part = name.find_last_of(u"\\/");
  const auto dot = name.find_last_of(u'.');
  return dot != std::u16string_view::npos && (last_part == std::u16string_view::npos || dot > last_part);
}

// PATH as Windows folders: a list of Windows folders separated by ';', or the host's ':' list.
std::vector<std::u16string> path_folders() {
  std::vector<std::u16string> out;
  const char* value = std::getenv("PATH");
  if (!value) return out;
  const std::u16string text = from_utf8(value);
  const char16_t separator = text.find(u';') != std::u16string::npos || text.find(u':') == 1 ? u';' : u':';
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string entry = text.substr(start, end - start);
    if (!entry.empty()) out.push_back(separator == u':' ? to_windows_path(to_utf8(entry)) : entry);
    start = end + 1;
  }
  return out;
}

std::vector<std::u16string> search_folders() {
  std::vector<std::u16string> folders;
  std::error_code ec;
  const fs::path own = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(to_windows_path(own.parent_path()));
  folders.push_back(current_folder());
  folders.push_back(system_folder());
  folders.push_back(windows_folder() + u"\\system");
  folders.push_back(windows_folder());
  for (auto& folder : path_folders()) folders.push_back(std::move(folder));
  return folders;
}

}  // namespace

std::optional<fs::path> find_program(LPCWSTR application_name, std::u16string_view command_line, DWORD& error) {
  if (application_name) return resolve(application_name, error);
  std::u16string name = command_line::program_name(command_line);
  error = ERROR_FILE_NOT_FOUND;
  if (name.empty()) return std::nullopt;
  if (!has_extension(name)) name += u".exe";
  if (name.find_first_of(u"\\/:") != std::u16string::npos) return resolve(name, error);
  for (const auto& folder : search_folders()) {
    if (const auto host = map_path(folder + u"\\" + name); host && is_program(*host)) return host;
  }
  return std::nullopt;
}

}  // namespace winplat::spawn
