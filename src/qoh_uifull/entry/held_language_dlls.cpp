#include "entry/held_language_dlls.h"

#include <array>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/modules.h"
#include "entry/language_dll.h"
#include "entry/language_table.h"

namespace {

struct HeldDll {
  std::u16string path;
  HMODULE module;
};

// Without a printer the folder is the spooler's driver folder of the module's version, the same for the
// module's whole life, so those DLLs are found by language alone. A printer's folder is its driver's,
// asked of the spooler at every lookup (the driver may change), so those are found by path: a handful
// at most.
class LanguageDllHolder {
 public:
  HMODULE Find(int languageIndex, HANDLE printer, const std::u16string& path) {
    std::lock_guard lock(mutex_);
    return FindLocked(languageIndex, printer, path);
  }
  // Keeps the module unless another thread kept one meanwhile; answers the one kept.
  HMODULE Keep(int languageIndex, HANDLE printer, std::u16string path, HMODULE module) {
    std::lock_guard lock(mutex_);
    if (HMODULE kept = FindLocked(languageIndex, printer, path)) {
      FreeLibrary(module);
      return kept;
    }
    if (printer == nullptr) {
      withoutPrinter_[static_cast<std::size_t>(languageIndex)] = module;
    } else {
      held_.push_back({std::move(path), module});
    }
    return module;
  }
  void ReleaseAll() {
    std::vector<HMODULE> released;
    {
      std::lock_guard lock(mutex_);
      for (HMODULE& module : withoutPrinter_) {
        if (module != nullptr) released.push_back(std::exchange(module, nullptr));
      }
      for (const HeldDll& held : held_) released.push_back(held.module);
      held_.clear();
    }
    for (HMODULE module : released) FreeLibrary(module);
  }

 private:
  HMODULE FindLocked(int languageIndex, HANDLE printer, const std::u16string& path) const {
    if (printer == nullptr) return withoutPrinter_[static_cast<std::size_t>(languageIndex)];
    for (const HeldDll& held : held_) {
      if (held.path == path) return held.module;
    }
    return nullptr;
  }

  std::mutex mutex_;
  std::array<HMODULE, kLanguageCount> withoutPrinter_{};
  std::vector<HeldDll> held_;
};

LanguageDllHolder& Holder() {
  static LanguageDllHolder holder;
  return holder;
}

}  // namespace

HMODULE HeldLanguageDll(int languageIndex, HANDLE printer) {
  const int index = LanguageIndexOrFallback(languageIndex);
  // The path is needed to find a printer's DLL, and only to load one without a printer.
  std::u16string path = printer != nullptr ? LanguageDllPathOf(index, printer) : std::u16string();
  if (HMODULE held = Holder().Find(index, printer, path)) return held;
  if (printer == nullptr) path = LanguageDllPathOf(index, nullptr);
  // Loaded outside the lock: the loader may run code that looks texts up itself.
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) return nullptr;
  return Holder().Keep(index, printer, std::move(path), module);
}

void ReleaseHeldLanguageDlls() { Holder().ReleaseAll(); }
