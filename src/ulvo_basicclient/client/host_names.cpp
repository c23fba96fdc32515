/*
 * Turns a host into its endpoint form, where only a string holding a colon and no bracket is
 * changed. NormaliseHost reads the Windows version and only on 5.1 looks up an adapter zone
 * through first_connection_index. That lookup asks for the buffer size with one call, allocates,
 * lists the adapters and frees the buffer before returning.
 */
#include "host_names.h"

#include <string_view>

#include "base/memory.h"
#include "base/sysinfo.h"
#include "net/iphlpapi.h"
#include "net/winsock2.h"

namespace ulvo::client {
namespace {

constexpr std::u16string_view kFirstAdapterName = u"Local Area Connection";

// The IPv6 interface index of the adapter Windows XP names first; 0 when the listing fails or has none.
ULONG first_connection_index() {
  ULONG size = 0;
  // The first call, without a buffer, only reports the needed size; any answer but
  // ERROR_BUFFER_OVERFLOW means no listing.
  if (GetAdaptersAddresses(AF_INET6, 0, nullptr, nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return 0;
  auto* adapters = static_cast<PIP_ADAPTER_ADDRESSES>(LocalAlloc(LPTR, size));
  if (!adapters) return 0;
  ULONG index = 0;
  if (GetAdaptersAddresses(AF_INET6, 0, nullptr, adapters, &size) == NO_ERROR) {
    // The walk ends at the first matching adapter whose IPv6 index is nonzero.
    for (const IP_ADAPTER_ADDRESSES* adapter = adapters; adapter && index == 0; adapter = adapter->Next) {
      if (adapter->FriendlyName && std::u16string_view(adapter->FriendlyName) == kFirstAdapterName)
        index = adapter->Ipv6IfIndex;
    }
  }
  LocalFree(adapters);
  return index;
}

}  // namespace

int NormaliseHost(const std::string& host, std::string& out) {
  out = host;
  if (host.empty() || host.find(':') == std::string::npos || host.find_first_of("[]") != std::string::npos) return 0;
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return 1;
  if (version.dwMajorVersion == 5 && version.dwMinorVersion == 1) {
    // Without an index, `out` keeps the unbracketed host assigned at the start.
    if (const ULONG index = first_connection_index()) out = "[" + host + "%" + std::to_string(index) + "]";
    return 0;
  }
  out = "[" + host + "]";
  return 0;
}

}  // namespace ulvo::client
