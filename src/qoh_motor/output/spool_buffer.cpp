// The device's spool buffer: output collects here and reaches the spooler in writes of a full buffer, so that
// the spooler sees few large writes. A failed write marks the job failed for good.

#include <algorithm>
#include <cstring>
#include <new>

#include "base/memory.h"
#include "output/output_stream.h"
#include "output/spool_writer.h"
#include "spooler/winspool.h"

namespace {

// Every buffer handed to the writer thread is written; false (the job failed) when one of them was not.
bool FinishHandedOver(PDEV* pdev) {
  if (!pdev->SpoolThread || pdev->SpoolThread->Finish()) return true;
  pdev->Flags |= kJobFailed;
  return false;
}

// A full buffer goes to the writer thread while writes overlap, else to the spooler now.
bool PassFullBuffer(PDEV* pdev) {
  SpoolWriter* writer = pdev->SpoolThread;
  if (!writer || !writer->overlapping()) return FlushSpoolBuffer(pdev) != 0;
  bool failed = false;
  pdev->SpoolBuffer = writer->HandOver(pdev->PrinterHandle, pdev->SpoolBuffer, pdev->SpoolCount, &failed);
  pdev->SpoolCount = 0;
  if (failed) pdev->Flags |= kJobFailed;
  return !failed;
}

}  // namespace

std::uint8_t* AllocateSpoolBuffer() {
  return static_cast<std::uint8_t*>(LocalAlloc(LPTR, kSpoolBufferAllocated));
}

void FreeSpoolBuffer(PDEV* pdev) {
  if (pdev->SpoolBuffer) {
    FlushSpoolBuffer(pdev);
    LocalFree(pdev->SpoolBuffer);
    pdev->SpoolBuffer = nullptr;
  }
  delete pdev->SpoolThread;
  pdev->SpoolThread = nullptr;
  pdev->SpoolCount = 0;
}

int FlushSpoolBuffer(PDEV* pdev) {
  if (IsJobFailed(*pdev) || !FinishHandedOver(pdev)) return 0;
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
    if (pdev->SpoolCount >= kSpoolBufferUsed && !PassFullBuffer(pdev)) return -1;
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

void StartSpoolWriter(PDEV* pdev) {
  if (pdev->SpoolThread) return;
  pdev->SpoolThread = new (std::nothrow) SpoolWriter;
  if (pdev->SpoolThread && !pdev->SpoolThread->started()) {
    delete pdev->SpoolThread;
    pdev->SpoolThread = nullptr;
  }
}

OverlappedSpoolWrites::OverlappedSpoolWrites(PDEV* pdev) : pdev_(pdev->SpoolThread ? pdev : nullptr) {
  if (pdev_) pdev_->SpoolThread->set_overlapping(true);
}

OverlappedSpoolWrites::~OverlappedSpoolWrites() {
  if (!pdev_) return;
  pdev_->SpoolThread->set_overlapping(false);
  FinishHandedOver(pdev_);
}
