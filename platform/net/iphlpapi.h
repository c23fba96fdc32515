#pragma once
// The IP helper: GetAdaptersAddresses for IPv6 over the interfaces of the calling thread's network namespace,
// and the ICMP echo calls.

#include "base/winerror.h"
#include "net/icmpapi.h"
#include "net/ipexport.h"
#include "net/iptypes.h"

// The adapters with their IPv6 unicast addresses, in the caller's buffer, Windows' size protocol: a buffer
// (or null) smaller than the list fails with ERROR_BUFFER_OVERFLOW and the size needed in *SizePointer.
// ERROR_NO_DATA when there is no adapter. Each interface is an adapter: its name is the adapter name and the
// description, its alias (when it has one) or else its name the friendly name; its index is IfIndex and
// Ipv6IfIndex. Only AF_INET6 is offered (another family: ERROR_NOT_SUPPORTED); the flags are not looked at
// (the anycast, multicast, DNS server and prefix lists stay empty).
using PULONG = ULONG*;

WINBASEAPI ULONG WINAPI GetAdaptersAddresses(ULONG Family, ULONG Flags, PVOID Reserved,
                                             PIP_ADAPTER_ADDRESSES AdapterAddresses, PULONG SizePointer);
