#pragma once
// The records the Standard TCP/IP Port monitor exchanges through XcvDataW: a port's configuration
// ("AddPort", and the answer to "GetConfigInfo"), a port to delete ("DeletePort") and the question for a
// port's configuration. Fixed byte layouts, as the monitor reads them on Windows.

#include <cstddef>

#include "base/wintypes.h"

#define MAX_PORTNAME_LEN 64
#define MAX_NETWORKNAME_LEN 49
#define MAX_SNMP_COMMUNITY_STR_LEN 33
#define MAX_QUEUENAME_LEN 33
#define MAX_IPADDR_STR_LEN 16

#define PROTOCOL_RAWTCP_TYPE 1
#define PROTOCOL_LPR_TYPE 2

struct PORT_DATA_1 {
  WCHAR sztPortName[MAX_PORTNAME_LEN];
  DWORD dwVersion;
  DWORD dwProtocol;
  DWORD cbSize;
  DWORD dwReserved;
  WCHAR sztHostAddress[MAX_NETWORKNAME_LEN];
  WCHAR sztSNMPCommunity[MAX_SNMP_COMMUNITY_STR_LEN];
  DWORD dwDoubleSpool;
  WCHAR sztQueue[MAX_QUEUENAME_LEN];
  WCHAR sztIPAddress[MAX_IPADDR_STR_LEN];
  BYTE Reserved[540];
  WORD wAlignment;  // the two bytes the compiler puts before dwPortNumber on Windows, named here
  DWORD dwPortNumber;
  DWORD dwSNMPEnabled;
  DWORD dwSNMPDevIndex;
};
using PPORT_DATA_1 = PORT_DATA_1*;
static_assert(offsetof(PORT_DATA_1, sztPortName) == 0 && sizeof(PORT_DATA_1::sztPortName) == 128);
static_assert(offsetof(PORT_DATA_1, dwVersion) == 128 && sizeof(PORT_DATA_1::dwVersion) == 4);
static_assert(offsetof(PORT_DATA_1, dwProtocol) == 132 && sizeof(PORT_DATA_1::dwProtocol) == 4);
static_assert(offsetof(PORT_DATA_1, cbSize) == 136 && sizeof(PORT_DATA_1::cbSize) == 4);
static_assert(offsetof(PORT_DATA_1, dwReserved) == 140 && sizeof(PORT_DATA_1::dwReserved) == 4);
static_assert(offsetof(PORT_DATA_1, sztHostAddress) == 144 && sizeof(PORT_DATA_1::sztHostAddress) == 98);
static_assert(offsetof(PORT_DATA_1, sztSNMPCommunity) == 242 && sizeof(PORT_DATA_1::sztSNMPCommunity) == 66);
static_assert(offsetof(PORT_DATA_1, dwDoubleSpool) == 308 && sizeof(PORT_DATA_1::dwDoubleSpool) == 4);
static_assert(offsetof(PORT_DATA_1, sztQueue) == 312 && sizeof(PORT_DATA_1::sztQueue) == 66);
static_assert(offsetof(PORT_DATA_1, sztIPAddress) == 378 && sizeof(PORT_DATA_1::sztIPAddress) == 32);
static_assert(offsetof(PORT_DATA_1, Reserved) == 410 && sizeof(PORT_DATA_1::Reserved) == 540);
static_assert(offsetof(PORT_DATA_1, wAlignment) == 950 && sizeof(PORT_DATA_1::wAlignment) == 2);
static_assert(offsetof(PORT_DATA_1, dwPortNumber) == 952 && sizeof(PORT_DATA_1::dwPortNumber) == 4);
static_assert(offsetof(PORT_DATA_1, dwSNMPEnabled) == 956 && sizeof(PORT_DATA_1::dwSNMPEnabled) == 4);
static_assert(offsetof(PORT_DATA_1, dwSNMPDevIndex) == 960 && sizeof(PORT_DATA_1::dwSNMPDevIndex) == 4);
static_assert(sizeof(PORT_DATA_1) == 964);

struct DELETE_PORT_DATA_1 {
  WCHAR psztPortName[MAX_PORTNAME_LEN];
  BYTE Reserved[98];
  WORD wAlignment;  // the two bytes the compiler puts before dwVersion on Windows, named here
  DWORD dwVersion;
  DWORD dwReserved;
};
using PDELETE_PORT_DATA_1 = DELETE_PORT_DATA_1*;
static_assert(offsetof(DELETE_PORT_DATA_1, psztPortName) == 0 && sizeof(DELETE_PORT_DATA_1::psztPortName) == 128);
static_assert(offsetof(DELETE_PORT_DATA_1, Reserved) == 128 && sizeof(DELETE_PORT_DATA_1::Reserved) == 98);
static_assert(offsetof(DELETE_PORT_DATA_1, wAlignment) == 226 && sizeof(DELETE_PORT_DATA_1::wAlignment) == 2);
static_assert(offsetof(DELETE_PORT_DATA_1, dwVersion) == 228 && sizeof(DELETE_PORT_DATA_1::dwVersion) == 4);
static_assert(offsetof(DELETE_PORT_DATA_1, dwReserved) == 232 && sizeof(DELETE_PORT_DATA_1::dwReserved) == 4);
static_assert(sizeof(DELETE_PORT_DATA_1) == 236);

struct CONFIG_INFO_DATA_1 {
  BYTE Reserved[128];
  DWORD dwVersion;
};
using PCONFIG_INFO_DATA_1 = CONFIG_INFO_DATA_1*;
static_assert(offsetof(CONFIG_INFO_DATA_1, Reserved) == 0 && sizeof(CONFIG_INFO_DATA_1::Reserved) == 128);
static_assert(offsetof(CONFIG_INFO_DATA_1, dwVersion) == 128 && sizeof(CONFIG_INFO_DATA_1::dwVersion) == 4);
static_assert(sizeof(CONFIG_INFO_DATA_1) == 132);
