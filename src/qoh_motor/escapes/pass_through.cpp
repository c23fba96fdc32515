#include <cstdint>

#include "base/winerror.h"
#include "escapes/escape_parts.h"
#include "gdi/winddi_calls.h"
#include "output/output_stream.h"
#include "spooler/winspool.h"

ULONG PassThrough(PDEV* pdev, ULONG in_size, const void* in) {
  if (EngCheckAbort(pdev->CurrentSurfObj)) {
    pdev->Flags |= kJobFailed;
    return 0;
  }
  if (!in || in_size <= 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(in);
  const ULONG length = bytes[0] | (static_cast<ULONG>(bytes[1]) << 8);
  if (length == 0 || length > in_size - 2) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  // What the driver wrote before must reach the spooler before the application's bytes.
  if (!FlushSpoolBuffer(pdev)) return 0;
  DWORD written = 0;
  if (!WritePrinter(pdev->PrinterHandle, const_cast<std::uint8_t*>(bytes + 2), length, &written) ||
      written != length) {
    // A lost write leaves the stream broken: nothing more goes out for this job.
    pdev->Flags |= kJobFailed;
    return 0;
  }
  return length;
}
