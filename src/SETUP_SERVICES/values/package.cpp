#include "package.h"

#include <new>

const WCHAR* CPackage::GetCatalogFile(std::int32_t architecture) {
  if (catalogFiles_.empty()) return nullptr;
  if (!multiPlatform_) return catalogFiles_.front().Get();
  const std::size_t index = architecture == 1 ? 0 : architecture == 2 ? 1 : catalogFiles_.size();
  return index < catalogFiles_.size() ? catalogFiles_[index].Get() : nullptr;
}

void CPackage::AddCatalogFile(const WCHAR* name) {
  SetupText text;
  text.Set(name);
  try {
    catalogFiles_.push_back(text);
  } catch (const std::bad_alloc&) {
    // No memory: the package goes on without this file, as without any text that cannot be copied.
  }
}
