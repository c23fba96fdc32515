#include "base/process_environment_block.h"

#include <cstring>
#include <string_view>

#include "base/process_startup.h"
#include "base/winplat.h"

extern char** environ;

namespace winplat::spawn {
namespace {

std::string_view name_of(std::string_view entry) { return entry.substr(0, entry.find('=')); }

bool passed_by_parent(std::string_view name) {
  return name == startup::kCommandLineVariable || name == startup::kHandlesVariable ||
         name == startup::kProcessSlotVariable;
}

// Variables without which the child could not run on this machine root.
bool carried_over(std::string_view name) {
  return (name.substr(0, 8) == "WINPLAT_" && !passed_by_parent(name)) || name == "LD_LIBRARY_PATH" ||
         name == "ASAN_OPTIONS" || name == "UBSAN_OPTIONS" || name == "LSAN_OPTIONS";
}

std::vector<std::string> from_block(const void* block, bool unicode) {
  std::vector<std::string> out;
  if (unicode) {
    for (auto* p = static_cast<const char16_t*>(block); *p; p += wide_length(p) + 1) {
      if (*p != u'=') out.push_back(to_utf8(p));  // "=C:=C:\..." entries are the shell's own
    }
  } else {
    for (auto* p = static_cast<const char*>(block); *p; p += std::strlen(p) + 1) {
      if (*p != '=') out.push_back(to_utf8(from_cp1252(p)));
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> child_environment(const void* block, bool unicode) {
  std::vector<std::string> out;
  if (block) out = from_block(block, unicode);
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = name_of(text);
    if (passed_by_parent(name)) continue;
    if (block) {
      if (!carried_over(name)) continue;
      bool given = false;
      for (const auto& existing : out) given = given || name_of(existing) == name;
      if (given) continue;
    }
    out.emplace_back(text);
  }
  return out;
}

}  // namespace winplat::spawn
