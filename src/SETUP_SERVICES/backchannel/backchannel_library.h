#pragma once
// One call of the x86 backchannel component jivbccom.dll, loaded from the setup folder for the call only.

#include <cstdint>
#include <string>

#include "backchannel_records_x86.h"
#include "base/wintypes.h"

// What the services keep of an answer: the status and the two inline fields of the printer information.
struct BackchannelAnswer {
  int status;
  std::int32_t typeCode;
  std::u16string release;
};

// Loads `folder` (with its final backslash) + "jivbccom.dll" and queries the address (fewer than 128
// characters) with the parameter record, which the component updates. Status 6 when the component or its
// BackchannelConnection export is missing.
BackchannelAnswer CallBackchannelLibrary(const std::u16string& folder, const WCHAR* address,
                                         BackchannelConnectionInX86& in);
