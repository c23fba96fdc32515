#pragma once
// Small pieces every spooler call uses: failing with a last error, caller texts, names of this machine.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/winerror.h"
#include "base/wintypes.h"

namespace winplat::spooler {

// Sets the last error and answers FALSE, as the BOOL calls fail.
BOOL fail(DWORD error);

// Whether the Spooler service runs and so answers calls. When it does not, every call fails with
// RPC_S_SERVER_UNAVAILABLE: this sets that last error, lets go of the driver modules the spooler kept
// loaded, and answers false.
bool spooler_answers();

// A caller's text; none for a null pointer.
std::optional<std::u16string> text_of(LPCWSTR text);
// A caller's text; none for a null pointer or an empty text.
std::optional<std::u16string> nonempty_text_of(LPCWSTR text);

// The texts of a caller's list of NUL-terminated texts closed by an empty one; none for a null pointer.
std::vector<std::u16string> text_list_of(LPCWSTR list);

// Whether a server name names this machine: none, empty, or "\\" and the computer name.
bool is_local_server(LPCWSTR server);

// A printer name as the caller gave it, without a leading "\\<this computer>\".
std::u16string local_printer_name(std::u16string_view name);

// Whether jobs may carry that datatype: the print processor takes "RAW" data only.
bool supported_datatype(std::u16string_view datatype);

// Whether a name may name a new printer: not empty, at most 220 characters, no "\" and no ",".
bool valid_printer_name(std::u16string_view name);

}  // namespace winplat::spooler
