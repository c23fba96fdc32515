#include "settings/driver_devmode.h"

#include <array>
#include <cstring>

namespace {

constexpr std::int32_t kOrientationCodeMin = 1025;
constexpr std::int32_t kLandscapeBit = 0x800;
constexpr std::int32_t kPortraitBit = 0x400;
constexpr std::int32_t kNoParticularSource = DMBIN_USER;

// Every delivery flag, indexed by its option number; the numbers without a flag hold nullptr.
constexpr std::array<std::int32_t DriverDevMode::*, 13> kDeliveryFlags = {
    nullptr,                   // 0
    &DriverDevMode::IRTAv,     // 1
    &DriverDevMode::CDTAv,     // 2
    &DriverDevMode::HVSAv,     // 3
    &DriverDevMode::LOTAv,     // 4
    &DriverDevMode::FoldedAv,  // 5
    &DriverDevMode::FinNon,    // 6
    &DriverDevMode::Tdt,       // 7
    &DriverDevMode::Ext,       // 8
    &DriverDevMode::Back,      // 9
    nullptr,                   // 10
    nullptr,                   // 11
    &DriverDevMode::Lrt,       // 12
};

template <typename T>
T ReadAt(const DEVMODEW& devMode, std::size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&devMode) + offset, sizeof value);
  return value;
}

}  // namespace

bool HasValidPrivatePart(const DEVMODEW& devMode) {
  return devMode.dmDriverExtra == kPrivateDevModeSize &&
         ReadAt<std::uint32_t>(devMode, offsetof(DriverDevMode, Signature)) == kDevModeSignature &&
         ReadAt<std::uint32_t>(devMode, offsetof(DriverDevMode, PrivateVersion)) == kDevModePrivateVersion;
}

PaperCodeInput DecodePaperCode(std::int32_t dmPaperSize) {
  if (dmPaperSize < kOrientationCodeMin) return {dmPaperSize, 0};
  if (dmPaperSize & kLandscapeBit) return {dmPaperSize & ~kLandscapeBit, DMORIENT_LANDSCAPE};
  return {dmPaperSize & ~kPortraitBit, DMORIENT_PORTRAIT};
}

std::int32_t MediaSourceNumber(std::int32_t dmDefaultSource) {
  return dmDefaultSource > kNoParticularSource ? dmDefaultSource - kNoParticularSource : 0;
}

std::int32_t* DeliveryFlag(DriverDevMode& devMode, std::int32_t option) {
  if (option < 0 || static_cast<std::size_t>(option) >= kDeliveryFlags.size()) return nullptr;
  const auto member = kDeliveryFlags[static_cast<std::size_t>(option)];
  return member ? &(devMode.*member) : nullptr;
}

void SelectDeliveryOption(DriverDevMode& devMode, std::int32_t option) {
  for (const auto member : kDeliveryFlags) {
    if (member) devMode.*member = 0;
  }
  if (std::int32_t* flag = DeliveryFlag(devMode, option)) *flag = 1;
}

bool SameStoredForm(const DriverDevMode& a, const DriverDevMode& b) {
  return std::memcmp(&a, &b, kStoredDevModeSize) == 0;
}
