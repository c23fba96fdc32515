#pragma once
// Port name rules of the port services.

#include <cstdint>
#include <optional>
#include <string>

#include "base/wintypes.h"

inline constexpr std::size_t kPortNameLimit = 64;  // names of 64 characters or more do not fit

std::u16string UpperCase(std::u16string text);
std::u16string LowerCase(std::u16string text);

// "FILE:", or "COM<d>:" or "LPT<d>:" with a digit 1 to 9; the name in upper case.
bool IsDevicePortName(const std::u16string& upperName);

// The name of a new port: the host (else the IP address), "_" for kind 1 or ":" for kind 2, and the queue,
// in upper case. None for another kind, without host and address or queue, or at 64 characters or more.
std::optional<std::u16string> BuildPortName(std::int32_t kind, const WCHAR* host, const WCHAR* ipAddress,
                                            const WCHAR* queue);
