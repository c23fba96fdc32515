#include "discovery/discovery_library.h"

#include "base/modules.h"

LoadedDiscovery::LoadedDiscovery(const std::u16string& folder) {
  const std::u16string separator = folder.ends_with(u'\\') ? u"" : u"\\";
  library_ = LoadLibraryW((folder + separator + u"Tervo" + u".DLL").c_str());
  if (!library_) return;
  const auto getClass = reinterpret_cast<TervoGetClassFunction>(GetProcAddress(library_, "GetClass"));
  discovery_ = getClass ? getClass() : nullptr;
  if (discovery_) discovery_->SetModule(library_);
}

LoadedDiscovery::~LoadedDiscovery() {
  if (discovery_) {
    // The object hands back the handle it was given: that is the library to unload.
    library_ = discovery_->GetModule();
    discovery_->Release();
  }
  if (library_) FreeLibrary(library_);
}
