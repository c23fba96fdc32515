// The spooler's job-attribute question, answered from the caller's DEVMODE: one page per side, the page
// order of the driver's private settings and the copies.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "job_attributes.h"
#include "spooler/winddiui.h"

namespace {

// Where the private settings keep what is read here (offsets from the start of the DEVMODE).
constexpr std::size_t kSignatureOffset = 220;
constexpr std::size_t kVersionOffset = 224;
constexpr std::size_t kPageOrderOffset = 228;
constexpr std::size_t kPrivateSizeOffset = 832;
constexpr std::size_t kBytesRead = kPrivateSizeOffset + sizeof(std::uint16_t);
constexpr std::uint32_t kPrivateVersion = 4096;
constexpr std::uint16_t kPrivateSize = 3196;
constexpr char kSignature[4] = {'M', 'D', 'E', 'P'};

template <class Value>
Value ReadAt(const DEVMODEW& devmode, std::size_t offset) {
  Value value{};
  std::memcpy(&value, reinterpret_cast<const BYTE*>(&devmode) + offset, sizeof value);
  return value;
}

// A public field counts only when the DEVMODE's public part reaches it.
template <class Value>
Value PublicField(const DEVMODEW& devmode, const Value& field, Value absent) {
  const auto offset = static_cast<std::size_t>(reinterpret_cast<const BYTE*>(&field) -
                                               reinterpret_cast<const BYTE*>(&devmode));
  return offset + sizeof(Value) <= devmode.dmSize ? field : absent;
}

}  // namespace

DWORD PageOrderOf(const DEVMODEW& devmode) {
  if (static_cast<std::size_t>(devmode.dmSize) + devmode.dmDriverExtra < kBytesRead) return 0;
  if (ReadAt<std::uint16_t>(devmode, kPrivateSizeOffset) != kPrivateSize) return 0;
  if (ReadAt<std::uint32_t>(devmode, kVersionOffset) != kPrivateVersion) return 0;
  if (std::memcmp(reinterpret_cast<const BYTE*>(&devmode) + kSignatureOffset, kSignature, sizeof kSignature) != 0) {
    return 0;
  }
  const std::uint32_t order = ReadAt<std::uint32_t>(devmode, kPageOrderOffset);
  return order <= 1 ? order : 0;
}

namespace {

// The fields of one level's record; each level's record carries those of the level before.
template <class Record>
void FillAttributes(Record& info, const DEVMODEW& devmode) {
  const short copiesField = PublicField<short>(devmode, devmode.dmCopies, 1);
  const DWORD copies = copiesField < 1 ? 1u : static_cast<DWORD>(copiesField);
  info.dwJobNumberOfPagesPerSide = 1;
  info.dwDrvNumberOfPagesPerSide = 1;
  info.dwNupBorderFlags = 0;
  info.dwJobPageOrderFlags = PageOrderOf(devmode);
  info.dwDrvPageOrderFlags = 0;
  info.dwJobNumberOfCopies = copies;
  info.dwDrvNumberOfCopies = copies;
  if constexpr (requires { info.dwColorOptimization; }) info.dwColorOptimization = 0;
  if constexpr (requires { info.dmPrintQuality; }) {
    info.dmPrintQuality = PublicField<short>(devmode, devmode.dmPrintQuality, 0);
    info.dmYResolution = PublicField<short>(devmode, devmode.dmYResolution, 0);
  }
  if constexpr (requires { info.dwScalingPercentX; }) {
    const auto scale = static_cast<DWORD>(PublicField<short>(devmode, devmode.dmScale, 0));
    info.dwDuplexFlags = 0;
    info.dwNupDirection = 1;
    info.dwBookletFlags = 0;
    info.dwScalingPercentX = scale;
    info.dwScalingPercentY = scale;
  }
}

template <class Record>
BOOL Answer(LPBYTE record, const DEVMODEW& devmode) {
  FillAttributes(*reinterpret_cast<Record*>(record), devmode);
  return TRUE;
}

}  // namespace

DLLEXPORT BOOL DrvQueryJobAttributes(HANDLE, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo) {
  if (!pDevMode || !lpAttributeInfo) return FALSE;
  switch (dwLevel) {
    case 1: return Answer<ATTRIBUTE_INFO_1>(lpAttributeInfo, *pDevMode);
    case 2: return Answer<ATTRIBUTE_INFO_2>(lpAttributeInfo, *pDevMode);
    case 3: return Answer<ATTRIBUTE_INFO_3>(lpAttributeInfo, *pDevMode);
    case 4: return Answer<ATTRIBUTE_INFO_4>(lpAttributeInfo, *pDevMode);
    default: return FALSE;
  }
}
