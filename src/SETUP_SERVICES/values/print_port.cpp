#include "print_port.h"

namespace {

// Both present and different ignoring case; texts that are not both present place no condition here.
bool PresentTextsDiffer(const WCHAR* a, const WCHAR* b) { return a && b && !TextsMatch(a, b); }

}  // namespace

bool PortsMatch(const CPrintPort& a, const CPrintPort& b) {
  if (&a == &b) return true;
  if (a.kind_ == kDevicePort || b.kind_ == kDevicePort) {
    return a.kind_ == b.kind_ && TextsMatch(a.name_.Get(), b.name_.Get());
  }
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case kOtherLocalPort:
      return TextsMatch(a.name_.Get(), b.name_.Get());
    case kStandardTcpIpPort:
    case kLprMonitorPort: {
      if (a.kind_ == kStandardTcpIpPort && a.byteCounting_ != b.byteCounting_) return false;
      if (!TextsMatch(a.queueName_.Get(), b.queueName_.Get())) return false;
      if (PresentTextsDiffer(a.ipAddress_.Get(), b.ipAddress_.Get())) return false;
      if (PresentTextsDiffer(a.hostName_.Get(), b.hostName_.Get())) return false;
      const bool oneHostOnly = (a.hostName_.Get() != nullptr) != (b.hostName_.Get() != nullptr);
      return !oneHostOnly || (a.ipAddress_.Get() != nullptr) == (b.ipAddress_.Get() != nullptr);
    }
    default:
      return true;
  }
}
