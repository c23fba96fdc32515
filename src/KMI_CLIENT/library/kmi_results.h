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
  kNegativeKey = 13,  // a media request keyed by a number below 0
  kUnknownSingleValue = 14,
  kUnknownEnumeration = 16,
  kTextCut = 19,  // attribute status
  kNoMemory = 21,
  kNotSupported = 22,
  kForcedNotListening = 23,
  kInvalidAddress = 24,
  kBusy = 25,
  kPartial = 26,
  kAttributeOf32 = 32,  // KmiGetAttributes: an attribute had status 32
  kLoginRefused = 35,
  kConnectBeforeInit = 44,
  kObjectNotInitialised = -1009,  // also: unknown connection number of the object API
  kObjectConnectionKept = -1005,  // the controller's answer that counts as success of a start
  kObjectNoAttributes = -1025,    // an empty attribute list
  kObjectAttributeOf32 = -1036,   // an attribute had status 32
  kObjectEventPending = -1041,    // the controller's answer to an event wait that still delivers its event
};

// The library's own truth values.
inline constexpr std::int32_t kTrue = 80;
inline constexpr std::int32_t kFalse = 81;

// Attribute statuses with a meaning of their own.
inline constexpr std::int32_t kStatusNotProcessed = 2;
inline constexpr std::int32_t kStatusNotSent = 12;  // a reference or pair given to KmiSetAttributes
inline constexpr std::int32_t kStatus32 = 32;
inline constexpr std::int32_t kStatusNotAvailable = 238;  // not counted as a partial result

}  // namespace kmi
