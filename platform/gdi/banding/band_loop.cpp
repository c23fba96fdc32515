// The band loop at a banding page's end: the driver names each band's origin, the engine plays the recorded
// page into the band surface, moved so that the band's origin is the surface's top-left corner.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/winerror.h"
#include "gdi/banding/page_recording.h"
#include "gdi/engine.h"

namespace winplat::gdi {
namespace {

// Origins far outside any page are a driver's error, and would overflow the moved coordinates.
constexpr LONG kMaxBandOrigin = 1 << 26;

bool is_end(const POINTL& origin) { return origin.x == -1 && origin.y == -1; }

bool plausible(const POINTL& origin) {
  return std::abs(origin.x) <= kMaxBandOrigin && std::abs(origin.y) <= kMaxBandOrigin;
}

}  // namespace

ULONG Device::band_limit() const {
  const SIZEL page = page_size();
  const std::uint64_t longer = static_cast<std::uint64_t>(std::max<LONG>({page.cx, page.cy, 0}));
  return static_cast<ULONG>(std::min<std::uint64_t>(2 * longer + 16, UINT32_MAX));
}

// The end is (-1, -1) on both members: a band turned across the page may well start at x = -1.
BOOL Device::play_bands(PageRecording* page) {
  auto start = driver_->entry<PFN_DrvStartBanding>(INDEX_DrvStartBanding);
  auto next = driver_->entry<PFN_DrvNextBand>(INDEX_DrvNextBand);
  if (!start || !next) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const ULONG limit = band_limit();
  POINTL origin{0, 0};
  if (!start(surface_, &origin)) return FALSE;
  for (ULONG bands = 0; !is_end(origin); ++bands) {
    if (bands == limit || !plausible(origin)) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    if (aborted_) break;
    band_origin_ = origin;
    if (page) page->play(output_, Band{origin, surface_->sizlBitmap});
    band_origin_ = {0, 0};
    if (!next(surface_, &origin)) return FALSE;
  }
  return TRUE;
}

}  // namespace winplat::gdi
