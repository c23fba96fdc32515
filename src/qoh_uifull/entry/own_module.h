#pragma once
// The user-interface DLL as a module.

#include <string>

#include "base/wintypes.h"

inline constexpr char16_t kUiModuleName[] = u"jivfykmui.dll";

// The module that holds the user-interface DLL's code and resources: jivfykmui.dll, or the program that
// links its code (as the unit tests do).
HMODULE OwnModule();

// The full path of the loaded "jivfykmui.dll" (at most 299 characters); empty when it is not loaded.
std::u16string UiModulePath();
