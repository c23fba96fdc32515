#pragma once
// The places the setup's registration uses: the setup copy folder under the program files, the start-menu
// folder of the product, and the Windows list of installed programs for the system's architecture.

#include <cstdint>
#include <optional>
#include <string>

#include "base/wintypes.h"

// "<program files>\Jiv\<product key>"; nothing when the program files folder cannot be read.
std::optional<std::u16string> SetupCopyFolder(const WCHAR* productKey);
// "<common programs>\Jiv"; nothing when the common programs folder cannot be read.
std::optional<std::u16string> StartMenuJivFolder();
// The Uninstall key of the architecture (1 x86, 2 x64), without a product key.
std::u16string UninstallRoot(std::int32_t architecture);

// Makes the folder unless it exists; false when it cannot be made.
bool EnsureFolder(const std::u16string& folder);
// Both paths name the same place, letter case aside.
bool SamePath(const std::u16string& a, const std::u16string& b);

constexpr const WCHAR* kSetupDescription = u"Jiv FYK un-setup for Drelm printer drivers";
