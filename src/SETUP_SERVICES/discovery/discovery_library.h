#pragma once
// The discovery library Tervo.DLL, loaded from the setup folder for one search, with its discovery object.

#include <string>

#include "base/wintypes.h"
#include "tervo.h"

class LoadedDiscovery {
 public:
  // Loads `folder` + "\" + "Tervo.DLL" and makes its discovery object, which gets the library's handle.
  explicit LoadedDiscovery(const std::u16string& folder);
  // Releases the object and unloads the library.
  ~LoadedDiscovery();
  LoadedDiscovery(const LoadedDiscovery&) = delete;
  LoadedDiscovery& operator=(const LoadedDiscovery&) = delete;

  // Null when the library, its GetClass or its object is missing.
  CJivPrinterDiscovery* object() const { return discovery_; }

 private:
  HMODULE library_ = nullptr;
  CJivPrinterDiscovery* discovery_ = nullptr;
};
