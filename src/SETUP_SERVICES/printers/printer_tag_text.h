#pragma once
// The text the installer puts into a new queue's comment and location while AddPrinterW runs: the driver's
// printer-initialisation event reads the language and the printer's host from it.

#include <cstdint>
#include <string>

#include "base/wintypes.h"

// "<JIVFYK_LANGUAGE>LANGUAGE=" value "</JIVFYK_LANGUAGE>", then, for a host that is not empty,
// "<JIVFYK_HOSTNAME>HOSTNAME=" host "</JIVFYK_HOSTNAME>". The value is the language bit of the setup's language
// index (1 to 20; 0 for any other) in lower-case hexadecimal with "0x" (as "%#lx" writes it).
std::u16string BuildDriverTagText(const WCHAR* host, std::int32_t languageIndex);
