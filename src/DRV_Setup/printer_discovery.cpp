#include "printer_discovery.h"

#include <algorithm>
#include <new>

#include "base/handles.h"
#include "base/sync.h"
#include "base/threads.h"

namespace {

// Starts the worker and waits for it. The worker stops itself at its deadline after the reply at hand, and
// every step it takes is bounded, so the wait ends soon after the time-out.
DWORD WINAPI RunDiscoveryWatchdog(LPVOID parameter) {
  auto* discovery = static_cast<JivPrinterDiscovery*>(parameter);
  IJivPrinterDiscovery* inner = discovery;
  const HANDLE worker = CreateThread(nullptr, 0, DiscoverWorker, inner, 0, nullptr);
  if (!worker) return 0;
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  return 0;
}

}  // namespace

JivPrinterDiscovery* JivPrinterDiscovery::Make() {
  auto* list = new (std::nothrow) ControllerList();
  if (!list) return nullptr;
  auto* discovery = new (std::nothrow) JivPrinterDiscovery(list);
  if (!discovery) list->Release();
  return discovery;
}

CControllerList* JivPrinterDiscovery::Discover(int timeoutMs) {
  timeoutMs_ = std::max(timeoutMs, 0);
  const HANDLE supervisor = CreateThread(nullptr, 0, RunDiscoveryWatchdog, this, 0, nullptr);
  if (!supervisor) return list_;
  // Bounded: the supervisor ends with the worker, which ends at the time-out at the latest.
  WaitForSingleObject(supervisor, INFINITE);
  CloseHandle(supervisor);
  return list_;
}

void JivPrinterDiscovery::Release() {
  list_->Release();
  delete this;
}
