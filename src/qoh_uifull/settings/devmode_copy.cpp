#include "settings/devmode_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "settings/driver_devmode.h"

namespace {

constexpr WORD kWin31Size = 188;
constexpr WORD kWin95Size = 212;
constexpr std::size_t kUseDevModeSizeOffset = offsetof(DriverDevMode, UseDevModeSize) - kPublicDevModeSize;

bool HasUsableVersion(const DEVMODEW& devMode) { return DevModeSpecVersion(&devMode) != 0; }

const unsigned char* PrivatePart(const DEVMODEW& devMode) {
  return reinterpret_cast<const unsigned char*>(&devMode) + devMode.dmSize;
}
unsigned char* PrivatePart(DEVMODEW& devMode) { return reinterpret_cast<unsigned char*>(&devMode) + devMode.dmSize; }

// The private part's count of valid bytes; a part too short to hold it counts as wholly valid.
WORD ValidPrivateBytes(const DEVMODEW& devMode) {
  if (devMode.dmDriverExtra < kUseDevModeSizeOffset + sizeof(WORD)) return devMode.dmDriverExtra;
  WORD valid;
  std::memcpy(&valid, PrivatePart(devMode) + kUseDevModeSizeOffset, sizeof valid);
  return valid;
}

}  // namespace

WORD DevModeSpecVersion(const DEVMODEW* devMode) {
  if (!devMode) return 0;
  switch (devMode->dmSize) {
    case kWin31Size:
      return 0x320;
    case kWin95Size:
      return 0x400;
    case kPublicDevModeSize:
      return 0x401;
    default:
      return devMode->dmSpecVersion;
  }
}

int CopyDevModeParts(const DEVMODEW* source, DEVMODEW* destination, int wholePrivate) {
  if (!source || !destination || !HasUsableVersion(*source) || !HasUsableVersion(*destination)) return -1;
  const DEVMODEW kept = *destination;
  const std::size_t publicBytes = std::min(source->dmSize, destination->dmSize);
  std::memmove(destination, source, publicBytes);
  destination->dmDriverVersion = kept.dmDriverVersion;
  destination->dmSize = kept.dmSize;
  destination->dmDriverExtra = kept.dmDriverExtra;
  // The version goes with the record's own size, which it keeps.
  destination->dmSpecVersion = DevModeSpecVersion(destination);

  std::size_t privateBytes = std::min(source->dmDriverExtra, destination->dmDriverExtra);
  bool markWhole = false;
  if (source->dmDriverExtra == destination->dmDriverExtra && wholePrivate != 1) {
    const WORD sourceValid = ValidPrivateBytes(*source);
    if (sourceValid < ValidPrivateBytes(*destination)) {
      // Older records carry fewer settings: take what they have, the rest stays.
      privateBytes = std::min<std::size_t>(sourceValid, destination->dmDriverExtra);
      markWhole = true;
    }
  }
  std::memmove(PrivatePart(*destination), PrivatePart(*source), privateBytes);
  if (markWhole && destination->dmDriverExtra >= kUseDevModeSizeOffset + sizeof(WORD)) {
    const WORD whole = kStoredPrivateSize;
    std::memcpy(PrivatePart(*destination) + kUseDevModeSizeOffset, &whole, sizeof whole);
  }
  return static_cast<int>(publicBytes + privateBytes);
}
