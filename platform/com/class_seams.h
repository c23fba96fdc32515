#pragma once
// The seam that makes a class's creation fail, as CoCreateInstance consults it.

#include <optional>

#include "com/objbase.h"

namespace winplat::com {

// The result every creation of the class gives, when the seam is set for it.
std::optional<HRESULT> forced_creation_failure(REFCLSID clsid);

}  // namespace winplat::com
