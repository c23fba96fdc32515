#include <cstring>
#include <memory>
#include <new>

#include "settings/debug_trace.h"
#include "settings/devmode_copy.h"
#include "settings/devmode_merge.h"

namespace {

constexpr std::uint16_t kFirstIsoSeriesVersion = 3164;

// An input of another public size differs without reading past its own public part.
bool PublicPartsDiffer(const DriverDevMode& input, const DriverDevMode& output) {
  if (input.dmPublic.dmSize != output.dmPublic.dmSize) return true;
  return std::memcmp(&input, &output, kPublicDevModeSize) != 0;
}

bool PrivatePartsDiffer(const DriverDevMode& a, const DriverDevMode& b) {
  const auto* left = reinterpret_cast<const unsigned char*>(&a) + kPublicDevModeSize;
  const auto* right = reinterpret_cast<const unsigned char*>(&b) + kPublicDevModeSize;
  return std::memcmp(left, right, kStoredPrivateSize) != 0;
}

}  // namespace

void ApplySeriesUpgrade(const DriverDevMode& input, DriverDevMode& scratch, const DriverDevMode& output) {
  if (input.dmPublic.dmDriverExtra == kPrivateDevModeSize && input.UseDevModeSize < output.UseDevModeSize &&
      input.UseDevModeSize < kFirstIsoSeriesVersion) {
    scratch.IsoA = scratch.IsoB = input.Iso;
  }
}

DWORD MergeWithScratch(HANDLE printer, const DriverDevMode& input, DriverDevMode& output, PageGeometry* geometry,
                       const PrinterDescription& description, BOOL fromCaller, DriverDevMode* scratch) {
  if (!scratch) return kMergeRejectedAll;
  std::memset(scratch, 0, sizeof *scratch);
  std::memcpy(scratch, &output, kStoredDevModeSize);
  CopyDevModeParts(&input.dmPublic, &scratch->dmPublic, 0);
  if (!HasValidPrivatePart(scratch->dmPublic)) return 0;

  DWORD rejected = 0;
  if (PublicPartsDiffer(input, output)) {
    rejected |= MergePublicPart(printer, input, *scratch, output, geometry, description, fromCaller);
  }
  if (PrivatePartsDiffer(*scratch, output)) {
    rejected |= MergePrivatePart(printer, input, *scratch, output, description);
  }
  return rejected;
}

DWORD CPlotDevMode::MergePLOTDM(HANDLE printer, const DriverDevMode* input, DriverDevMode* output,
                                PageGeometry* geometry, const PrinterDescription* description, BOOL fromCaller) {
  DebugTrace("----->MergePLOTDM call");
  if (!printer || !input || !output || !description) return kMergeRejectedAll;
  const std::unique_ptr<DriverDevMode> scratch(new (std::nothrow) DriverDevMode);
  return MergeWithScratch(printer, *input, *output, geometry, *description, fromCaller, scratch.get());
}
