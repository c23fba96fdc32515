/*
 * Lists the IPv6 interfaces that are up, not loopback and with an index from 1 to 999, as decimal
 * strings sorted by index.
 */
#include "zone_search.h"

#include <algorithm>
#include <vector>

#include "net/iphlpapi.h"

namespace {

constexpr ULONG kFirstBufferBytes = 184;
constexpr ULONG kLargestZoneIndex = 999;

}  // namespace

std::vector<std::string> CandidateZones() {
  ULONG size = kFirstBufferBytes;
  std::vector<BYTE> buffer(size);
  ULONG result = GetAdaptersAddresses(AF_INET6, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()),
                                      &size);
  // A buffer that is too small gets back the needed size in `size`, and the second call uses that
  // size; any other failure gives an empty list.
  if (result == ERROR_BUFFER_OVERFLOW) {
    buffer.assign(size, 0);
    result = GetAdaptersAddresses(AF_INET6, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()),
                                  &size);
  }
  if (result != ERROR_SUCCESS) return {};
  std::vector<ULONG> indexes;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
       adapter = adapter->Next) {
    // The loopback interface carries no link-local neighbour.
    if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    // An index above 999 would need four digits and overflow the zone.
    if (adapter->Ipv6IfIndex == 0 || adapter->Ipv6IfIndex > kLargestZoneIndex) continue;
    indexes.push_back(adapter->Ipv6IfIndex);
  }
  // Sorting the numbers, not the strings, gives 3, 7, 12 rather than "12", "3", "7".
  std::sort(indexes.begin(), indexes.end());
  std::vector<std::string> zones;
  for (const ULONG index : indexes) zones.push_back(std::to_string(index));
  return zones;
}
