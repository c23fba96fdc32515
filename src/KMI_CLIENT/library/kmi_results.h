#pragma once
// The result codes the library produces itself; codes from the controller pass through unchanged.

#include <cstdint>

namespace kmi {

enum Result : std::int32_t {
  kSuccess = 0,
  kNoMoreElements = 1,
  kFailure = 2,
  kNotInitialised = 3,  // also: unknown connection number
  kUnknownSession = 4,
  kUnknownObject = 5,  // a device index out of range, or a device type the library does not know
  kAlreadyInitialised = 6,
  kNoEndpoint = 7,  // also: the connect procedure raised, or the service login failed
  kInvalidArgument = 10,
  kUnreachable = 11,
  kUnknownSingleValue = 14,
  kUnknownEnumeration = 16,
  kTextCut = 19,  // attribute status
  kNoMemory = 21,
  kNotSupported = 22,
  kForcedNotListening = 23,
  kInvalidAddress = 24,
  kBusy = 25,
  kPartial = 26,
  kLoginRefused = 35,
  kConnectBeforeInit = 44,
  kObjectNotInitialised = -1009,  // also: unknown connection number of the object API
  kObjectConnectionKept = -1005,  // the controller's answer that counts as success of a start
};

// The library's own truth values.
inline constexpr std::int32_t kTrue = 80;
inline constexpr std::int32_t kFalse = 81;

// Attribute statuses with a meaning of their own.
inline constexpr std::int32_t kStatusNotProcessed = 2;
inline constexpr std::int32_t kStatusNotAvailable = 238;  // not counted as a partial result

}  // namespace kmi
