#pragma once
// The discovery object GetClass hands out: it owns the list of controllers and runs the search on threads of
// its own while Discover waits.

#include "controller_list.h"
#include "tervo.h"

// The discovery object's inner table as the implementation fills it: the exported slots, then the list itself.
class DiscoverySink : public IJivPrinterDiscovery {
 public:
  virtual CControllerList* GetControllerList() = 0;

 protected:
  DiscoverySink() = default;
  ~DiscoverySink() = default;
};

class JivPrinterDiscovery final : public CJivPrinterDiscovery, public DiscoverySink {
 public:
  // A new object with an empty list, or null when no memory is left.
  static JivPrinterDiscovery* Make();
  JivPrinterDiscovery(const JivPrinterDiscovery&) = delete;
  JivPrinterDiscovery& operator=(const JivPrinterDiscovery&) = delete;

  CControllerList* Discover(int timeoutMs) override;
  void SetModule(HMODULE module) override { module_ = module; }
  HMODULE GetModule() override { return module_; }
  void Release() override;

  int GetTimeout() override { return timeoutMs_; }
  IControllerList* GetControllerSink() override { return list_; }
  CControllerList* GetControllerList() override { return list_; }

 private:
  explicit JivPrinterDiscovery(ControllerList* list) : list_(list) {}
  ~JivPrinterDiscovery() = default;

  HMODULE module_ = nullptr;
  int timeoutMs_ = 0;
  ControllerList* list_;
};

// The search of one Discover, on the worker thread: queries the segment, reads replies until it stays quiet
// for 250 ms or the time-out of `discovery` has passed since the start, and hands each accepted controller to
// the discovery's sink.
DWORD WINAPI DiscoverWorker(LPVOID discovery);
