#pragma once
// The IP helper's records and status codes of the ICMP echo calls, in Windows' x64 layouts.

#include <cstddef>

#include "base/wintypes.h"

using PUCHAR = UCHAR*;
using IPAddr = ULONG;  // an IPv4 address in network order, as in_addr's S_addr

struct ip_option_information {
  UCHAR Ttl;          // 0: the system's default
  UCHAR Tos;
  UCHAR Flags;        // IP_FLAG_DF
  UCHAR OptionsSize;  // IP header options are not offered: 0
  PUCHAR OptionsData;
};
using IP_OPTION_INFORMATION = ip_option_information;
using PIP_OPTION_INFORMATION = ip_option_information*;
static_assert(offsetof(IP_OPTION_INFORMATION, Tos) == 1 && offsetof(IP_OPTION_INFORMATION, Flags) == 2 &&
              offsetof(IP_OPTION_INFORMATION, OptionsSize) == 3 &&
              offsetof(IP_OPTION_INFORMATION, OptionsData) == 8 && sizeof(IP_OPTION_INFORMATION) == 16);

#define IP_FLAG_DF 0x2

struct icmp_echo_reply {
  IPAddr Address;  // the replying host
  ULONG Status;    // an IP_STATUS code
  ULONG RoundTripTime;
  USHORT DataSize;
  USHORT Reserved;
  PVOID Data;  // the echoed data, in the reply buffer after the records
  ip_option_information Options;
};
using ICMP_ECHO_REPLY = icmp_echo_reply;
using PICMP_ECHO_REPLY = icmp_echo_reply*;
static_assert(offsetof(ICMP_ECHO_REPLY, Status) == 4 && offsetof(ICMP_ECHO_REPLY, RoundTripTime) == 8 &&
              offsetof(ICMP_ECHO_REPLY, DataSize) == 12 && offsetof(ICMP_ECHO_REPLY, Reserved) == 14 &&
              offsetof(ICMP_ECHO_REPLY, Data) == 16 && offsetof(ICMP_ECHO_REPLY, Options) == 24 &&
              sizeof(ICMP_ECHO_REPLY) == 40);

// Packed, as Windows declares it.
struct __attribute__((packed)) _IPV6_ADDRESS_EX {
  USHORT sin6_port;
  ULONG sin6_flowinfo;
  USHORT sin6_addr[8];  // network order
  ULONG sin6_scope_id;
};
using IPV6_ADDRESS_EX = _IPV6_ADDRESS_EX;
using PIPV6_ADDRESS_EX = _IPV6_ADDRESS_EX*;
static_assert(offsetof(IPV6_ADDRESS_EX, sin6_flowinfo) == 2 && offsetof(IPV6_ADDRESS_EX, sin6_addr) == 6 &&
              offsetof(IPV6_ADDRESS_EX, sin6_scope_id) == 22 && sizeof(IPV6_ADDRESS_EX) == 26);

// The echoed data follows the record in the reply buffer.
struct icmpv6_echo_reply_lh {
  IPV6_ADDRESS_EX Address;
  ULONG Status;
  unsigned int RoundTripTime;
};
using ICMPV6_ECHO_REPLY_LH = icmpv6_echo_reply_lh;
using ICMPV6_ECHO_REPLY = icmpv6_echo_reply_lh;
using PICMPV6_ECHO_REPLY = icmpv6_echo_reply_lh*;
static_assert(offsetof(ICMPV6_ECHO_REPLY, Status) == 28 && offsetof(ICMPV6_ECHO_REPLY, RoundTripTime) == 32 &&
              sizeof(ICMPV6_ECHO_REPLY) == 36);

using IP_STATUS = ULONG;
#define IP_STATUS_BASE 11000
#define IP_SUCCESS 0
#define IP_BUF_TOO_SMALL (IP_STATUS_BASE + 1)
#define IP_DEST_NET_UNREACHABLE (IP_STATUS_BASE + 2)
#define IP_DEST_HOST_UNREACHABLE (IP_STATUS_BASE + 3)
#define IP_DEST_PROT_UNREACHABLE (IP_STATUS_BASE + 4)
#define IP_DEST_PORT_UNREACHABLE (IP_STATUS_BASE + 5)
#define IP_NO_RESOURCES (IP_STATUS_BASE + 6)
#define IP_BAD_OPTION (IP_STATUS_BASE + 7)
#define IP_HW_ERROR (IP_STATUS_BASE + 8)
#define IP_PACKET_TOO_BIG (IP_STATUS_BASE + 9)
#define IP_REQ_TIMED_OUT (IP_STATUS_BASE + 10)
#define IP_BAD_REQ (IP_STATUS_BASE + 11)
#define IP_BAD_ROUTE (IP_STATUS_BASE + 12)
#define IP_TTL_EXPIRED_TRANSIT (IP_STATUS_BASE + 13)
#define IP_TTL_EXPIRED_REASSEM (IP_STATUS_BASE + 14)
#define IP_PARAM_PROBLEM (IP_STATUS_BASE + 15)
#define IP_SOURCE_QUENCH (IP_STATUS_BASE + 16)
#define IP_OPTION_TOO_BIG (IP_STATUS_BASE + 17)
#define IP_BAD_DESTINATION (IP_STATUS_BASE + 18)
#define IP_GENERAL_FAILURE (IP_STATUS_BASE + 50)
