#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "base/shell_standin.h"
#include "base/winplat.h"

namespace fs = std::filesystem;

namespace winplat {
namespace {

std::mutex root_mutex;
std::string prepared_root;  // the root whose standard folders exist already
std::string state_root;     // the root whose state folders below are made already
std::set<std::string, std::less<>> made_state_folders;

fs::path default_root() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "winplat";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "winplat";
}

// Standard folders of a fresh machine, lower-case as the installer expects.
constexpr const char* kStandardFolders[] = {
    "c/windows/system32/spool/drivers/x64/3",
    "c/windows/system32/spool/printers",
    "c/windows/temp",
    "c/windows/inf",
    "c/program files",
    "state",
};

bool is_drive_letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

bool valid_component(std::u16string_view part) {
  for (const char16_t c : part) {
    if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|') return false;
  }
  return true;
}

// Finds the entry of `folder` named `name`, case-insensitively; nothing when there is none.
std::optional<fs::path> find_entry(const fs::path& folder, std::u16string_view name) {
  const fs::path exact = folder / to_utf8(name);
  std::error_code ec;
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (equal_ignoring_case(from_utf8(it->path().filename().string()), name)) return it->path();
  }
  return std::nullopt;
}

struct WindowsPath {
  char16_t drive;                       // upper-case letter
  std::vector<std::u16string> parts;    // normalised components
};

std::optional<WindowsPath> parse(std::u16string_view path) {
  // "\\?\C:\..." is the long-path form of "C:\...".
  if (path.size() >= 4 && path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  std::u16string full;
  if (path.size() >= 2 && is_drive_letter(path[0]) && path[1] == u':') {
    full = path;
    if (full.size() == 2 || !is_separator(full[2])) {
      // "C:name" is relative to the drive's current folder; only the process's drive has one here.
      const std::u16string current = current_folder();
      if (fold_case(current[0]) != fold_case(full[0])) full.insert(2, u"\\");
      else full = current + u"\\" + full.substr(2);
    }
  } else if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    return std::nullopt;  // UNC shares are not part of this machine
  } else if (!path.empty() && is_separator(path[0])) {
    full = current_folder().substr(0, 2) + std::u16string(path);
  } else {
    full = current_folder() + u"\\" + std::u16string(path);
  }
  WindowsPath out{fold_case(full[0]), {}};
  std::size_t pos = 2;
  while (pos < full.size()) {
    while (pos < full.size() && is_separator(full[pos])) ++pos;
    std::size_t end = pos;
    while (end < full.size() && !is_separator(full[end])) ++end;
    std::u16string_view part(full.data() + pos, end - pos);
    pos = end;
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (!out.parts.empty()) out.parts.pop_back();
      continue;
    }
    if (!valid_component(part)) return std::nullopt;
    out.parts.emplace_back(part);
  }
  return out;
}

std::mutex current_mutex;
std::u16string current;  // empty until first asked

}  // namespace

fs::path machine_root() {
  const char* env = std::getenv(std::string(kMachineRootVariable).c_str());
  const fs::path root = env && *env ? fs::path(env) : default_root();
  std::lock_guard lock(root_mutex);
  if (prepared_root != root.native()) {
    std::error_code ec;
    const bool fresh = !fs::exists(root / "c" / "windows", ec);
    for (const char* folder : kStandardFolders) fs::create_directories(root / folder, ec);
    if (fresh) place_shell_standin(root);  // once: a root may lose its shell later
    place_rundll32_standin(root);
    prepared_root = root.string();
  }
  return root;
}

fs::path state_folder(std::string_view name) {
  const fs::path root = machine_root();
  const fs::path folder = root / "state" / std::string(name);
  // Made once per root, as the standard folders are: seams ask for their folder on every call.
  std::lock_guard lock(root_mutex);
  if (state_root != root.native()) {
    made_state_folders.clear();
    state_root = root.native();
  }
  if (!made_state_folders.contains(name)) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) made_state_folders.emplace(name);
  }
  return folder;
}

std::u16string windows_folder() { return u"C:\\windows"; }
std::u16string system_folder() { return u"C:\\windows\\system32"; }
std::u16string temp_folder() { return u"C:\\windows\\temp"; }
std::u16string driver_folder() { return u"C:\\windows\\system32\\spool\\drivers\\x64\\3"; }

namespace {

fs::path drive_folder(char16_t drive) {
  if (drive == u'Z') return "/";
  return machine_root() / std::string(1, static_cast<char>(drive - u'A' + 'a'));
}

fs::path written_path(const WindowsPath& parsed) {
  fs::path host = drive_folder(parsed.drive);
  for (const auto& part : parsed.parts) host /= to_utf8(part);
  return host;
}

}  // namespace

std::optional<fs::path> map_path(std::u16string_view windows_path) {
  if (windows_path.empty()) return std::nullopt;
  const auto parsed = parse(windows_path);
  if (!parsed) return std::nullopt;
  // Most paths name their entries in the case they have: one look at the whole path then stands for one
  // at each component (each prefix of a path that is there is there too).
  const fs::path exact = written_path(*parsed);
  std::error_code ec;
  if (!parsed->parts.empty() && fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  fs::path host = drive_folder(parsed->drive);
  bool exists = true;
  for (const auto& part : parsed->parts) {
    if (exists) {
      if (auto found = find_entry(host, part)) {
        host = *found;
        continue;
      }
      exists = false;
    }
    host /= to_utf8(part);
  }
  return host;
}

std::optional<fs::path> written_host_path(std::u16string_view windows_path) {
  if (windows_path.empty()) return std::nullopt;
  const auto parsed = parse(windows_path);
  if (!parsed || parsed->parts.empty()) return std::nullopt;
  return written_path(*parsed);
}

std::u16string to_windows_path(const fs::path& host_path) {
  const fs::path path = fs::absolute(host_path).lexically_normal();
  const fs::path root = fs::absolute(machine_root()).lexically_normal();
  const fs::path relative = path.lexically_relative(root);
  std::u16string out;
  auto it = relative.begin();
  if (!relative.empty() && it != relative.end() && *it != ".." && it->string().size() == 1 &&
      it->string()[0] >= 'a' && it->string()[0] < 'z') {
    out = std::u16string(1, static_cast<char16_t>(u'A' + (it->string()[0] - 'a'))) + u":";
    for (++it; it != relative.end(); ++it) {
      if (it->empty()) continue;
      out += u"\\" + from_utf8(it->string());
    }
  } else {
    out = u"Z:";
    for (const auto& part : path.relative_path()) {
      if (part.empty()) continue;
      out += u"\\" + from_utf8(part.string());
    }
  }
  if (out.size() == 2) out += u"\\";
  return out;
}

std::u16string current_folder() {
  std::lock_guard lock(current_mutex);
  if (current.empty()) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    current = ec ? u"C:\\" : to_windows_path(cwd);
  }
  return current;
}

bool set_current_folder(std::u16string_view windows_path) {
  const auto host = map_path(windows_path);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) return false;
  std::u16string normal = to_windows_path(*host);
  std::lock_guard lock(current_mutex);
  current = std::move(normal);
  return true;
}

}  // namespace winplat
