// The path of a sibling module: the modules of the driver live in one folder, so each one is found beside
// the module that asks.

#include <initializer_list>
#include <string_view>

#include "definition/sibling_module.h"

int BuildSiblingPath(char16_t* path, const char16_t* suffix, bool device_settings_module) {
  if (!path || !suffix) return 0;
  const char16_t* own_name = device_settings_module ? u"jivfyksui.dll" : u"jivfyk.dll";
  HMODULE own = GetModuleHandleW(own_name);
  if (!own) return 0;
  char16_t own_path[kSiblingPathChars];
  const DWORD length = GetModuleFileNameW(own, own_path, kSiblingPathChars);
  if (length == 0 || length >= kSiblingPathChars) return 0;
  const std::u16string_view full(own_path, length);
  const std::size_t slash = full.rfind(u'\\');
  if (slash == std::u16string_view::npos) return 0;
  const std::u16string_view folder = full.substr(0, slash + 1);
  constexpr std::u16string_view stem = u"jivfyk";
  const std::u16string_view tail(suffix);
  if (folder.size() + stem.size() + tail.size() >= static_cast<std::size_t>(kSiblingPathChars)) return 0;
  std::size_t used = 0;
  for (const std::u16string_view part : {folder, stem, tail}) used += part.copy(path + used, part.size());
  path[used] = u'\0';
  return 1;
}
