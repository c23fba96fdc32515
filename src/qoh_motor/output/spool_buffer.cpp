// The device's spool buffer: output collects here and reaches the spooler in writes of a full buffer, so that
// the spooler sees few large writes. A failed write marks the job failed for good.

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "output/output_stream.h"
#include "spooler/winspool.h"

std::uint8_t* AllocateSpoolBuffer() {
  return static_cast<std::uint8_t*>(LocalAlloc(LPTR, kSpoolBufferAllocated));
}

void FreeSpoolBuffer(PDEV* pdev) {
  if (pdev->SpoolBuffer) {
    FlushSpoolBuffer(pdev);
    LocalFree(pdev->SpoolBuffer);
    pdev->SpoolBuffer = nullptr;
  }
  pdev->SpoolCount = 0;
}

int FlushSpoolBuffer(PDEV* pdev) {
  if (IsJobFailed(*pdev)) return 0;
  if (pdev->SpoolCount == 0) return 1;
  if (pdev->SpoolCount > kSpoolBufferUsed || !pdev->SpoolBuffer) {
    pdev->Flags |= kJobFailed;
    return 0;
  }
  DWORD written = 0;
  if (WritePrinter(pdev->PrinterHandle, pdev->SpoolBuffer, pdev->SpoolCount, &written) &&
      written == pdev->SpoolCount) {
    pdev->SpoolCount = 0;
    return 1;
  }
  // The bytes stay counted: nothing more goes out for this job anyway.
  pdev->Flags |= kJobFailed;
  return 0;
}

int WriteSpoolBytes(PDEV* pdev, const void* bytes, int length) {
  const auto* source = static_cast<const std::uint8_t*>(bytes);
  int taken = 0;
  while (taken < length) {
    if (IsJobFailed(*pdev) || !pdev->SpoolBuffer) return -1;
    if (pdev->SpoolCount >= kSpoolBufferUsed && !FlushSpoolBuffer(pdev)) return -1;
    const auto room = static_cast<int>(kSpoolBufferUsed - pdev->SpoolCount);
    const int chunk = std::min(room, length - taken);
    std::memcpy(pdev->SpoolBuffer + pdev->SpoolCount, source + taken, static_cast<std::size_t>(chunk));
    pdev->SpoolCount += static_cast<std::uint32_t>(chunk);
    taken += chunk;
  }
  return taken;
}

int WriteSpoolText(PDEV* pdev, const char* text) {
  return WriteSpoolBytes(pdev, text, static_cast<int>(std::strlen(text)));
}
