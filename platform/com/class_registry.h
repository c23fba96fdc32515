#pragma once
// Class registrations under HKEY_CLASSES_ROOT, read and written through the registry store (the frame
// registers the system's classes whatever the current user may change).

#include <optional>
#include <string>
#include <string_view>

#include "com/com_frame.h"

namespace winplat::com {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", as registry keys name classes.
std::u16string clsid_text(REFCLSID clsid);

// The class id under <ProgID>\CLSID; nothing for an unregistered id or a malformed value.
std::optional<CLSID> registered_class_id(std::u16string_view prog_id);
// The default value of CLSID\{clsid}\InprocServer32; nothing when the class has no in-process server.
std::optional<std::u16string> inproc_server(REFCLSID clsid);

// Writes a class's whole registration in one transaction; false when the registry refused.
bool write_registration(const SystemClass& entry, std::u16string_view server_path);
// Removes <ProgID> and the CLSID key it names.
void remove_registration(std::u16string_view prog_id);

}  // namespace winplat::com
