#pragma once
// A monitor's or a port's configuration, opened for XcvDataW with the right to administer and closed when
// it goes out of scope.

#include <string>

#include "base/wintypes.h"

class XcvConnection {
 public:
  enum Target { kMonitor, kPort };
  XcvConnection(Target target, const WCHAR* name);
  ~XcvConnection();
  XcvConnection(const XcvConnection&) = delete;
  XcvConnection& operator=(const XcvConnection&) = delete;

  bool opened() const { return handle_ != nullptr; }
  // The last error of the failed open (ERROR_ACCESS_DENIED when the caller may not administer it).
  DWORD openError() const { return openError_; }
  // XcvDataW; true when the call succeeded and the monitor answered status 0.
  bool Call(const WCHAR* command, const void* input, DWORD inputSize, void* output, DWORD outputSize);

 private:
  HANDLE handle_ = nullptr;
  DWORD openError_ = 0;
};
