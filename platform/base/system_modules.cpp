// The registered system modules, and the seam "system-modules" with one line per removed module (its folded
// name, "ICMP.DLL") or entry ("ICMP.DLL!IcmpSendEcho").

#include "base/system_modules.h"

#include <list>
#include <mutex>

#include "base/seams.h"
#include "base/winplat.h"

namespace winplat {
namespace {

constexpr std::string_view kSeam = "system-modules";

struct Registry {
  std::mutex mutex;
  std::list<SystemModule> modules;  // a list: a module's address is its handle's, so it never moves
};

Registry& registry() {
  static Registry* instance = new Registry;  // registered from static initialisers of any order
  return *instance;
}

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

std::string seam_key(std::u16string_view file_name) { return to_utf8(fold_case(file_name)); }

bool removed(const std::string& key) { return seams::read_seam(kSeam).count(key) != 0; }

void set_removed(const std::string& key, bool is_removed) {
  seams::SeamValues values = seams::read_seam(kSeam);
  if (is_removed) values[key] = "removed";
  else values.erase(key);
  seams::write_seam(kSeam, values);
}

}  // namespace

bool register_system_module(std::u16string_view file_name, std::vector<SystemModuleEntry> entries,
                            bool always_loaded) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.modules.push_back({std::u16string(file_name), std::move(entries), always_loaded});
  return true;
}

const SystemModule* system_module_for(std::u16string_view name) {
  std::size_t start = name.size();
  while (start > 0 && !is_separator(name[start - 1])) --start;
  const std::u16string_view file_name = name.substr(start);
  // A path names the module only in the system folder.
  if (start > 0) {
    const auto folder = map_path(name.substr(0, start - 1));
    if (!folder || folder != map_path(system_folder())) return nullptr;
  }
  const SystemModule* found = nullptr;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const SystemModule& module : r.modules)
      if (equal_ignoring_case(module.file_name, file_name)) found = &module;
  }
  return found && !removed(seam_key(found->file_name)) ? found : nullptr;
}

void* system_module_entry(const SystemModule& module, const char* name) {
  for (const SystemModuleEntry& entry : module.entries) {
    if (std::string_view(entry.name) != name) continue;
    return removed(seam_key(module.file_name) + "!" + name) ? nullptr : entry.address;
  }
  return nullptr;
}

namespace seams {

void remove_system_module(std::u16string_view file_name, bool is_removed) {
  set_removed(seam_key(file_name), is_removed);
}

void remove_system_module_entry(std::u16string_view file_name, std::string_view entry, bool is_removed) {
  set_removed(seam_key(file_name) + "!" + std::string(entry), is_removed);
}

}  // namespace seams
}  // namespace winplat
