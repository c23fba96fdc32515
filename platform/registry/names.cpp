#include "registry/names.h"

#include <algorithm>

#include "base/winerror.h"
#include "base/winplat.h"
#include "registry/store.h"

namespace winplat::registry {

LONG stored_name(std::u16string_view name, StoredName* out) {
  auto spelled = to_utf8_strict(name);
  auto folded = to_utf8_strict(fold_case(name));
  if (!spelled || !folded) return ERROR_NO_UNICODE_TRANSLATION;
  out->name = std::move(*spelled);
  out->folded = std::move(*folded);
  return ERROR_SUCCESS;
}

LONG split_key_path(std::u16string_view path, std::vector<StoredName>* names) {
  names->clear();
  if (path.empty()) return ERROR_SUCCESS;
  if (path.front() == u'\\') return ERROR_BAD_PATHNAME;
  if (path.back() == u'\\') path.remove_suffix(1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(path.find(u'\\', start), path.size());
    const std::u16string_view part = path.substr(start, end - start);
    if (part.empty() || part.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
    StoredName name;
    if (const LONG result = stored_name(part, &name); result != ERROR_SUCCESS) return result;
    names->push_back(std::move(name));
    if (end == path.size()) return ERROR_SUCCESS;
    start = end + 1;
  }
}

}  // namespace winplat::registry
