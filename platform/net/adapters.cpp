// GetAdaptersAddresses over the interface listing. The answer is laid out as Windows lays it out, wholly
// inside the caller's buffer: the adapter records, then for each adapter its unicast records, their socket
// addresses and its texts.

#include <algorithm>
#include <cstring>

#include "base/winplat.h"
#include "net/interface_listing.h"
#include "net/iphlpapi.h"
#include "net/winsock_calls.h"

namespace net = winplat::net;

namespace {

// Hands out aligned pieces of the caller's buffer in order; without a buffer it only counts the bytes.
class Carver {
 public:
  explicit Carver(BYTE* base) : base_(base) {}

  template <class T>
  T* take(std::size_t count) {
    used_ = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    T* piece = base_ ? reinterpret_cast<T*>(base_ + used_) : nullptr;
    used_ += sizeof(T) * count;
    return piece;
  }
  std::size_t used() const { return used_; }

 private:
  BYTE* base_;
  std::size_t used_ = 0;
};

IF_OPER_STATUS oper_status(net::LinkState state) {
  switch (state) {
    case net::LinkState::up: return IfOperStatusUp;
    case net::LinkState::down: return IfOperStatusDown;
    case net::LinkState::lower_layer_down: return IfOperStatusLowerLayerDown;
    case net::LinkState::testing: return IfOperStatusTesting;
    case net::LinkState::dormant: return IfOperStatusDormant;
    case net::LinkState::not_present: return IfOperStatusNotPresent;
    case net::LinkState::unknown: break;
  }
  return IfOperStatusUnknown;
}

IP_DAD_STATE dad_state(const net::InterfaceAddress& address) {
  if (address.tentative) return IpDadStateTentative;
  return address.deprecated ? IpDadStateDeprecated : IpDadStatePreferred;
}

void fill_unicast(const net::InterfaceAddress& address, IP_ADAPTER_UNICAST_ADDRESS& record,
                  sockaddr_in6& socket_address, IP_ADAPTER_UNICAST_ADDRESS* next) {
  record.Length = sizeof record;
  record.Next = next;
  int length = sizeof socket_address;
  net::store_endpoint(address.address, reinterpret_cast<sockaddr*>(&socket_address), &length);
  record.Address = {reinterpret_cast<sockaddr*>(&socket_address), length};
  record.PrefixOrigin = IpPrefixOriginOther;
  record.SuffixOrigin = IpSuffixOriginOther;
  record.DadState = dad_state(address);
  record.ValidLifetime = address.valid_seconds;
  record.PreferredLifetime = address.preferred_seconds;
  record.LeaseLifetime = address.valid_seconds;
  record.OnLinkPrefixLength = address.prefix_length;
}

// Where one adapter's pieces went in the buffer.
struct Pieces {
  IP_ADAPTER_UNICAST_ADDRESS* unicast;
  sockaddr_in6* socket_addresses;
  CHAR* adapter_name;
  WCHAR* dns_suffix;
  WCHAR* description;
  WCHAR* friendly_name;
};

void fill_adapter(const net::NetworkInterface& link, const std::u16string& description,
                  const std::u16string& friendly_name, const Pieces& pieces, IP_ADAPTER_ADDRESSES& adapter,
                  IP_ADAPTER_ADDRESSES* next) {
  std::memset(&adapter, 0, sizeof adapter);
  adapter.Length = sizeof adapter;
  adapter.IfIndex = link.index;
  adapter.Next = next;
  std::memcpy(pieces.adapter_name, link.name.c_str(), link.name.size() + 1);
  adapter.AdapterName = pieces.adapter_name;
  const std::size_t addresses = link.ipv6_addresses.size();
  for (std::size_t i = 0; i < addresses; ++i) {
    fill_unicast(link.ipv6_addresses[i], pieces.unicast[i], pieces.socket_addresses[i],
                 i + 1 < addresses ? &pieces.unicast[i + 1] : nullptr);
  }
  adapter.FirstUnicastAddress = addresses ? pieces.unicast : nullptr;
  pieces.dns_suffix[0] = 0;
  adapter.DnsSuffix = pieces.dns_suffix;
  std::memcpy(pieces.description, description.c_str(), (description.size() + 1) * sizeof(WCHAR));
  adapter.Description = pieces.description;
  std::memcpy(pieces.friendly_name, friendly_name.c_str(), (friendly_name.size() + 1) * sizeof(WCHAR));
  adapter.FriendlyName = pieces.friendly_name;
  // The loopback interface has no hardware address on Windows (its all-zero one here says nothing).
  if (!link.loopback) {
    adapter.PhysicalAddressLength =
        static_cast<ULONG>(std::min<std::size_t>(link.hardware_address.size(), MAX_ADAPTER_ADDRESS_LENGTH));
    std::memcpy(adapter.PhysicalAddress, link.hardware_address.data(), adapter.PhysicalAddressLength);
  }
  adapter.Flags = IP_ADAPTER_IPV6_ENABLED;
  adapter.Mtu = link.mtu;
  adapter.IfType = link.loopback ? IF_TYPE_SOFTWARE_LOOPBACK : link.ethernet ? IF_TYPE_ETHERNET_CSMACD : IF_TYPE_OTHER;
  adapter.OperStatus = oper_status(link.state);
  adapter.Ipv6IfIndex = link.index;
  adapter.ConnectionType = NET_IF_CONNECTION_DEDICATED;
  adapter.TunnelType = TUNNEL_TYPE_NONE;
}

// Lays the adapters out from `base` (nothing is written without one); answers the bytes they take.
std::size_t lay_out(const std::vector<net::NetworkInterface>& links, BYTE* base) {
  Carver carver(base);
  auto* adapters = carver.take<IP_ADAPTER_ADDRESSES>(links.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    const net::NetworkInterface& link = links[i];
    const std::u16string description = winplat::from_utf8(link.name);
    const std::u16string friendly_name = link.alias.empty() ? description : winplat::from_utf8(link.alias);
    Pieces pieces;
    pieces.unicast = carver.take<IP_ADAPTER_UNICAST_ADDRESS>(link.ipv6_addresses.size());
    pieces.socket_addresses = carver.take<sockaddr_in6>(link.ipv6_addresses.size());
    pieces.adapter_name = carver.take<CHAR>(link.name.size() + 1);
    pieces.dns_suffix = carver.take<WCHAR>(1);
    pieces.description = carver.take<WCHAR>(description.size() + 1);
    pieces.friendly_name = carver.take<WCHAR>(friendly_name.size() + 1);
    if (base) {
      fill_adapter(link, description, friendly_name, pieces, adapters[i],
                   i + 1 < links.size() ? &adapters[i + 1] : nullptr);
    }
  }
  return carver.used();
}

}  // namespace

WINBASEAPI ULONG WINAPI GetAdaptersAddresses(ULONG Family, ULONG, PVOID Reserved,
                                             PIP_ADAPTER_ADDRESSES AdapterAddresses, PULONG SizePointer) {
  if (Reserved || !SizePointer) return ERROR_INVALID_PARAMETER;
  if (Family != AF_INET6) return ERROR_NOT_SUPPORTED;
  std::vector<net::NetworkInterface> links;
  if (net::list_interfaces(links) != 0) return ERROR_GEN_FAILURE;
  if (links.empty()) return ERROR_NO_DATA;
  const std::size_t needed = lay_out(links, nullptr);
  if (!AdapterAddresses || *SizePointer < needed) {
    *SizePointer = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  lay_out(links, reinterpret_cast<BYTE*>(AdapterAddresses));
  return ERROR_SUCCESS;
}
