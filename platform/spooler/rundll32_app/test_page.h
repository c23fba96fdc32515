#pragma once
// The test page that printui.dll's PrintUIEntry prints with /k: the printing program beside this one prints it
// as an application would; when it cannot be printed, the user is told why in a message box, as the system's
// own printing UI does.

#include <string>

#include "base/wintypes.h"

namespace winplat::rundll32 {

// Prints the test page on the printer; answers the printing program's exit code, ERROR_FILE_NOT_FOUND when
// it could not be started, or WAIT_TIMEOUT when it did not end within its bound (it is stopped then).
DWORD print_test_page(const std::u16string& printer);

}  // namespace winplat::rundll32
