#pragma once
// The classes the platform serves itself: their registration in each machine root and their class objects.

#include <string_view>

#include "com/com_frame.h"

namespace winplat::com {

// Registers, once per machine root, every system class that the root has not had yet. A class removed later
// (the unregistering seam) is not registered again.
void register_system_classes_once();

// Whether `server_path` names one of the platform's own server modules. If it does, `factory` receives the
// class object for `clsid`, or the result is CLASS_E_CLASSNOTAVAILABLE when that module serves no such class.
bool is_platform_server(std::u16string_view server_path);
HRESULT platform_class_object(std::u16string_view server_path, REFCLSID clsid, IClassFactory** factory);

}  // namespace winplat::com
