#include "entry/spl_device_caps.h"

#include <algorithm>
#include <vector>

#include "entry/device_capabilities.h"
#include "entry/printer_helpers.h"
#include "settings/debug_trace.h"
#include "settings/driver_devmode.h"
#include "ui/afxwin.h"

namespace {

constexpr WORD kPaperNamesCapability = 16;  // DC_PAPERNAMES
constexpr WORD kMediaReadyCapability = 29;  // DC_MEDIAREADY
constexpr int kNotAnswered = -1;
constexpr LONG kPaperNameChars = 64;

struct PaperSeriesFilter {
  int series[4];  // ISO, ANSI, Architectural, JIS
  int japan;
  int media;
  int isoA;
  int isoB;
};

PaperSeriesFilter FilterOf(HANDLE printer, const DEVMODEW* devMode) {
  PaperSeriesFilter filter{};
  if (IsDriverDefaultDevMode(devMode)) {
    const auto& d = *reinterpret_cast<const DriverDevMode*>(devMode);
    filter = {{d.Iso, d.Ansi, d.Archi, d.Jis}, d.Japan, d.Media, d.IsoA, d.IsoB};
  } else {
    GetPaperFilter(printer, filter.series, nullptr, &filter.japan, &filter.media, &filter.isoA, &filter.isoB);
  }
  return filter;
}

}  // namespace

DLLEXPORT int DrvSplDeviceCapsEx(HANDLE printer, LPCWSTR, WORD capability, WCHAR* output, LONG outputSize,
                                 const DEVMODEW* devMode) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (capability != kPaperNamesCapability && capability != kMediaReadyCapability) return kNotAnswered;
  DebugTrace("----->DrvSplDeviceCaps - DC_PAPERNAMES");
  const PaperSeriesFilter filter = FilterOf(printer, devMode);
  const auto names = [&](WCHAR* into) {
    return GetPaperNames(into, printer, filter.series, filter.japan, filter.media, filter.isoA, filter.isoB);
  };
  const int count = names(nullptr);
  if (!output || count <= 0) return count;
  // The caller's buffer takes as many whole names as its size allows.
  std::vector<WCHAR> all(static_cast<std::size_t>(count) * kPaperNameChars);
  names(all.data());
  const LONG fitting = std::clamp<LONG>(outputSize / kPaperNameChars, 0, count);
  std::copy_n(all.begin(), fitting * kPaperNameChars, output);
  return count;
}
