#pragma once
// ICMP echo: IcmpCreateFile, IcmpSendEcho, Icmp6CreateFile, Icmp6SendEcho2 and IcmpCloseHandle, over the
// host's ping sockets, or raw sockets where the host refuses those. Where neither kind may be opened the
// handle is refused with ERROR_ACCESS_DENIED (Windows never refuses one), so callers can tell "cannot test"
// from "no answer". LoadLibraryW of "<windows folder>\system32\icmp.dll" (or "icmp.dll") reaches these entries
// too. No call needs WSAStartup.

#include "net/ipexport.h"
#include "net/ws2tcpip.h"

struct _IO_STATUS_BLOCK;
using PIO_APC_ROUTINE = VOID(WINAPI*)(PVOID ApcContext, _IO_STATUS_BLOCK* IoStatusBlock, ULONG Reserved);

WINBASEAPI HANDLE WINAPI IcmpCreateFile(VOID);
WINBASEAPI HANDLE WINAPI Icmp6CreateFile(VOID);
WINBASEAPI BOOL WINAPI IcmpCloseHandle(HANDLE IcmpHandle);

// One echo request; answers the number of replies in the reply buffer (ICMP_ECHO_REPLY records, then the
// data), or 0 with the last error: IP_REQ_TIMED_OUT when no reply came within the time-out (the first record
// tells it too), ERROR_INSUFFICIENT_BUFFER when the buffer cannot hold a record, the data and 8 bytes more.
// The time-out is bounded by the machine root's receive bound, as every network wait is.
// The options give the time to live (0: the default), the type of service and IP_FLAG_DF; IP header options
// are not offered (ERROR_NOT_SUPPORTED).
WINBASEAPI DWORD WINAPI IcmpSendEcho(HANDLE IcmpHandle, IPAddr DestinationAddress, LPVOID RequestData,
                                     WORD RequestSize, PIP_OPTION_INFORMATION RequestOptions, LPVOID ReplyBuffer,
                                     DWORD ReplySize, DWORD Timeout);
// The IPv6 form: from the source (unspecified: the system chooses) to the destination with its scope id; the
// options' time to live is the hop limit. Only the synchronous form is offered: with an event or an APC
// routine it fails with ERROR_NOT_SUPPORTED.
WINBASEAPI DWORD WINAPI Icmp6SendEcho2(HANDLE IcmpHandle, HANDLE Event, PIO_APC_ROUTINE ApcRoutine,
                                       PVOID ApcContext, sockaddr_in6* SourceAddress,
                                       sockaddr_in6* DestinationAddress, LPVOID RequestData, WORD RequestSize,
                                       PIP_OPTION_INFORMATION RequestOptions, LPVOID ReplyBuffer, DWORD ReplySize,
                                       DWORD Timeout);
