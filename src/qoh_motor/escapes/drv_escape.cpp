// ExtEscape on a device context of this driver: the standard escapes a plot program asks first, then the
// driver's private ones.

#include <cstring>

#include "base/winerror.h"
#include "escapes/escape_parts.h"
#include "escapes/escapes.h"

namespace {

ULONG QueryEscapeSupport(ULONG in_size, const void* in) {
  if (!in || in_size != sizeof(DWORD)) return 0;
  DWORD asked = 0;
  std::memcpy(&asked, in, sizeof(asked));
  // Only the standard escapes are announced; plot programs know the private ones by the printer.
  return asked == QUERYESCSUPPORT || asked == SETCOPYCOUNT || asked == PASSTHROUGH ? 1 : 0;
}

ULONG SetCopyCount(PDEV* pdev, ULONG in_size, const void* in, ULONG out_size, void* out) {
  if (!in || in_size < sizeof(std::int32_t)) return 0;
  std::int32_t copies = 0;
  std::memcpy(&copies, in, sizeof(copies));
  if (copies == 0) return 0;
  pdev->DevMode.dmPublic.dmCopies = static_cast<short>(copies & 0xFFFF);
  if (out && out_size >= sizeof(std::int32_t)) {
    const std::int32_t reported = pdev->DevMode.dmPublic.dmCopies;
    std::memcpy(out, &reported, sizeof(reported));
  }
  return 1;
}

}  // namespace

ULONG DrvEscape(SURFOBJ* surface, ULONG escape, ULONG in_size, PVOID in, ULONG out_size, PVOID out) {
  PDEV* pdev = ValidatePdev(surface);
  if (!pdev) return 0;
  switch (escape) {
    case QUERYESCSUPPORT:
      return QueryEscapeSupport(in_size, in);
    case SETCOPYCOUNT:
      return SetCopyCount(pdev, in_size, in, out_size, out);
    case PASSTHROUGH:
      return PassThrough(pdev, in_size, in);
    default:
      break;
  }
  if (escape >= kFirstPrivateEscape && escape <= kLastPrivateEscape)
    return PrivateEscape(pdev, escape, in_size, in, out_size, out);
  SetLastError(ERROR_INVALID_FUNCTION);
  return 0;
}
