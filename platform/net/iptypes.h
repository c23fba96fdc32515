/*
 * Declares the records GetAdaptersAddresses writes, with assertions that pin each offset and size
 * to the x64 layout, so that a buffer filled by this platform reads the same to code built against
 * Windows' own headers. The unicast address records hang off an adapter through
 * FirstUnicastAddress and link to each other through Next; adapters link through their own Next.
 * The lists never filled are declared by name only, so only pointers to them can appear.
 */
#pragma once
// The adapter records of GetAdaptersAddresses, in the layouts of Windows 7 on x64.

#include <cstddef>
#include <cstdint>

#include "net/ws2tcpip.h"

// Basic types these records use that the rest of the platform does not.
using UINT8 = std::uint8_t;
using ULONG64 = std::uint64_t;
using PCHAR = CHAR*;

// The size of PhysicalAddress; PhysicalAddressLength tells how many of its bytes are used.
#define MAX_ADAPTER_ADDRESS_LENGTH 8
#define MAX_DHCPV6_DUID_LENGTH 130

// A pointer and its length; padding after the 4-byte length brings the record to 16 bytes.
struct _SOCKET_ADDRESS {
  LPSOCKADDR lpSockaddr;
  INT iSockaddrLength;
};
using SOCKET_ADDRESS = _SOCKET_ADDRESS;
using PSOCKET_ADDRESS = _SOCKET_ADDRESS*;
static_assert(offsetof(SOCKET_ADDRESS, iSockaddrLength) == 8 && sizeof(SOCKET_ADDRESS) == 16);

using IF_INDEX = ULONG;
using NET_IFINDEX = ULONG;
using IFTYPE = ULONG;
using NET_IF_COMPARTMENT_ID = UINT;
using NET_IF_NETWORK_GUID = GUID;

#define IF_TYPE_OTHER 1
#define IF_TYPE_ETHERNET_CSMACD 6
#define IF_TYPE_SOFTWARE_LOOPBACK 24
#define IF_TYPE_TUNNEL 131

// The three bit-fields add up to 64 bits, so the union stays the 8 bytes the assertion checks.
union _NET_LUID_LH {
  ULONG64 Value;
  struct {
    ULONG64 Reserved : 24;
    ULONG64 NetLuidIndex : 24;
    ULONG64 IfType : 16;
  } Info;
};
using IF_LUID = _NET_LUID_LH;
static_assert(sizeof(IF_LUID) == 8);

// Counted from 1, so IfOperStatusLowerLayerDown is 7.
enum IF_OPER_STATUS {
  IfOperStatusUp = 1,
  IfOperStatusDown,
  IfOperStatusTesting,
  IfOperStatusUnknown,
  IfOperStatusDormant,
  IfOperStatusNotPresent,
  IfOperStatusLowerLayerDown
};

enum NET_IF_CONNECTION_TYPE {
  NET_IF_CONNECTION_DEDICATED = 1,
  NET_IF_CONNECTION_PASSIVE,
  NET_IF_CONNECTION_DEMAND,
  NET_IF_CONNECTION_MAXIMUM
};

enum TUNNEL_TYPE { TUNNEL_TYPE_NONE = 0, TUNNEL_TYPE_OTHER = 1 };

enum IP_PREFIX_ORIGIN {
  IpPrefixOriginOther = 0,
  IpPrefixOriginManual,
  IpPrefixOriginWellKnown,
  IpPrefixOriginDhcp,
  IpPrefixOriginRouterAdvertisement,
  IpPrefixOriginUnchanged = 16
};

enum IP_SUFFIX_ORIGIN {
  IpSuffixOriginOther = 0,
  IpSuffixOriginManual,
  IpSuffixOriginWellKnown,
  IpSuffixOriginDhcp,
  IpSuffixOriginLinkLayerAddress,
  IpSuffixOriginRandom,
  IpSuffixOriginUnchanged = 16
};

enum IP_DAD_STATE {
  IpDadStateInvalid = 0,
  IpDadStateTentative,
  IpDadStateDuplicate,
  IpDadStateDeprecated,
  IpDadStatePreferred
};
// Each enum stands in for a 4-byte field in the records, as these assertions require.
static_assert(sizeof(IF_OPER_STATUS) == 4 && sizeof(IP_DAD_STATE) == 4 && sizeof(TUNNEL_TYPE) == 4);

#define IP_ADAPTER_IPV6_ENABLED 0x0100

// Bits of the Flags argument, which may be combined.
#define GAA_FLAG_SKIP_UNICAST 0x0001
#define GAA_FLAG_SKIP_ANYCAST 0x0002
#define GAA_FLAG_SKIP_MULTICAST 0x0004
#define GAA_FLAG_SKIP_DNS_SERVER 0x0008
#define GAA_FLAG_INCLUDE_PREFIX 0x0010
#define GAA_FLAG_SKIP_FRIENDLY_NAME 0x0020

// The Alignment member gives the record 8-byte alignment; Length and Flags share those first 8
// bytes.
struct _IP_ADAPTER_UNICAST_ADDRESS_LH {
  union {
    ULONGLONG Alignment;
    struct {
      ULONG Length;
      DWORD Flags;
    };
  };
  _IP_ADAPTER_UNICAST_ADDRESS_LH* Next;
  SOCKET_ADDRESS Address;
  IP_PREFIX_ORIGIN PrefixOrigin;
  IP_SUFFIX_ORIGIN SuffixOrigin;
  IP_DAD_STATE DadState;
  ULONG ValidLifetime;
  ULONG PreferredLifetime;
  ULONG LeaseLifetime;
  // One byte at offset 56, followed by padding up to the 64-byte size.
  UINT8 OnLinkPrefixLength;
};
using IP_ADAPTER_UNICAST_ADDRESS = _IP_ADAPTER_UNICAST_ADDRESS_LH;
using PIP_ADAPTER_UNICAST_ADDRESS = _IP_ADAPTER_UNICAST_ADDRESS_LH*;
static_assert(offsetof(IP_ADAPTER_UNICAST_ADDRESS, Flags) == 4 && offsetof(IP_ADAPTER_UNICAST_ADDRESS, Next) == 8 &&
              offsetof(IP_ADAPTER_UNICAST_ADDRESS, Address) == 16 &&
              offsetof(IP_ADAPTER_UNICAST_ADDRESS, PrefixOrigin) == 32 &&
              offsetof(IP_ADAPTER_UNICAST_ADDRESS, DadState) == 40 &&
              offsetof(IP_ADAPTER_UNICAST_ADDRESS, ValidLifetime) == 44 &&
              offsetof(IP_ADAPTER_UNICAST_ADDRESS, LeaseLifetime) == 52 &&
              offsetof(IP_ADAPTER_UNICAST_ADDRESS, OnLinkPrefixLength) == 56 &&
              sizeof(IP_ADAPTER_UNICAST_ADDRESS) == 64);

// The lists this platform never fills (their pointers are null) are declared by name only.
struct _IP_ADAPTER_ANYCAST_ADDRESS_XP;
struct _IP_ADAPTER_MULTICAST_ADDRESS_XP;
struct _IP_ADAPTER_DNS_SERVER_ADDRESS_XP;
struct _IP_ADAPTER_PREFIX_XP;
struct _IP_ADAPTER_WINS_SERVER_ADDRESS_LH;
struct _IP_ADAPTER_GATEWAY_ADDRESS_LH;
struct _IP_ADAPTER_DNS_SUFFIX;

// The same union as in the unicast record, here holding Length and IfIndex in the first 8 bytes.
struct _IP_ADAPTER_ADDRESSES_LH {
  union {
    ULONGLONG Alignment;
    struct {
      ULONG Length;
      IF_INDEX IfIndex;
    };
  };
  _IP_ADAPTER_ADDRESSES_LH* Next;
  PCHAR AdapterName;
  _IP_ADAPTER_UNICAST_ADDRESS_LH* FirstUnicastAddress;
  _IP_ADAPTER_ANYCAST_ADDRESS_XP* FirstAnycastAddress;
  _IP_ADAPTER_MULTICAST_ADDRESS_XP* FirstMulticastAddress;
  _IP_ADAPTER_DNS_SERVER_ADDRESS_XP* FirstDnsServerAddress;
  PWCHAR DnsSuffix;
  PWCHAR Description;
  PWCHAR FriendlyName;
  // 8 bytes from offset 80 to 88, where PhysicalAddressLength begins.
  BYTE PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
  ULONG PhysicalAddressLength;
  ULONG Flags;
  ULONG Mtu;
  IFTYPE IfType;
  IF_OPER_STATUS OperStatus;
  IF_INDEX Ipv6IfIndex;
  // Sixteen 4-byte entries from offset 112 take 64 bytes, ending at 176 where FirstPrefix starts.
  ULONG ZoneIndices[16];
  _IP_ADAPTER_PREFIX_XP* FirstPrefix;
  ULONG64 TransmitLinkSpeed;
  ULONG64 ReceiveLinkSpeed;
  _IP_ADAPTER_WINS_SERVER_ADDRESS_LH* FirstWinsServerAddress;
  _IP_ADAPTER_GATEWAY_ADDRESS_LH* FirstGatewayAddress;
  ULONG Ipv4Metric;
  ULONG Ipv6Metric;
  IF_LUID Luid;
  SOCKET_ADDRESS Dhcpv4Server;
  NET_IF_COMPARTMENT_ID CompartmentId;
  // A 16-byte GUID from 252, ending at 268 where ConnectionType starts.
  NET_IF_NETWORK_GUID NetworkGuid;
  NET_IF_CONNECTION_TYPE ConnectionType;
  TUNNEL_TYPE TunnelType;
  SOCKET_ADDRESS Dhcpv6Server;
  // 130 bytes from 296 end at 426; 2 bytes of padding place the next ULONG at 428.
  BYTE Dhcpv6ClientDuid[MAX_DHCPV6_DUID_LENGTH];
  ULONG Dhcpv6ClientDuidLength;
  ULONG Dhcpv6Iaid;
  // The last pointer starts at 440 and ends at 448, the record's whole size.
  _IP_ADAPTER_DNS_SUFFIX* FirstDnsSuffix;
};
using IP_ADAPTER_ADDRESSES = _IP_ADAPTER_ADDRESSES_LH;
using PIP_ADAPTER_ADDRESSES = _IP_ADAPTER_ADDRESSES_LH*;
static_assert(offsetof(IP_ADAPTER_ADDRESSES, IfIndex) == 4 && offsetof(IP_ADAPTER_ADDRESSES, Next) == 8 &&
              offsetof(IP_ADAPTER_ADDRESSES, AdapterName) == 16 &&
              offsetof(IP_ADAPTER_ADDRESSES, FirstUnicastAddress) == 24 &&
              offsetof(IP_ADAPTER_ADDRESSES, DnsSuffix) == 56 && offsetof(IP_ADAPTER_ADDRESSES, Description) == 64 &&
              offsetof(IP_ADAPTER_ADDRESSES, FriendlyName) == 72 &&
              offsetof(IP_ADAPTER_ADDRESSES, PhysicalAddress) == 80 &&
              offsetof(IP_ADAPTER_ADDRESSES, PhysicalAddressLength) == 88 &&
              offsetof(IP_ADAPTER_ADDRESSES, Flags) == 92 && offsetof(IP_ADAPTER_ADDRESSES, Mtu) == 96 &&
              offsetof(IP_ADAPTER_ADDRESSES, IfType) == 100 && offsetof(IP_ADAPTER_ADDRESSES, OperStatus) == 104 &&
              offsetof(IP_ADAPTER_ADDRESSES, Ipv6IfIndex) == 108 &&
              offsetof(IP_ADAPTER_ADDRESSES, ZoneIndices) == 112 &&
              offsetof(IP_ADAPTER_ADDRESSES, FirstPrefix) == 176 &&
              offsetof(IP_ADAPTER_ADDRESSES, TransmitLinkSpeed) == 184 &&
              offsetof(IP_ADAPTER_ADDRESSES, Ipv4Metric) == 216 && offsetof(IP_ADAPTER_ADDRESSES, Luid) == 224 &&
              offsetof(IP_ADAPTER_ADDRESSES, Dhcpv4Server) == 232 &&
              offsetof(IP_ADAPTER_ADDRESSES, CompartmentId) == 248 &&
              offsetof(IP_ADAPTER_ADDRESSES, NetworkGuid) == 252 &&
              offsetof(IP_ADAPTER_ADDRESSES, ConnectionType) == 268 &&
              offsetof(IP_ADAPTER_ADDRESSES, Dhcpv6Server) == 280 &&
              offsetof(IP_ADAPTER_ADDRESSES, Dhcpv6ClientDuid) == 296 &&
              offsetof(IP_ADAPTER_ADDRESSES, Dhcpv6ClientDuidLength) == 428 &&
              offsetof(IP_ADAPTER_ADDRESSES, FirstDnsSuffix) == 440 && sizeof(IP_ADAPTER_ADDRESSES) == 448);
