/*
 * Pings a host over IPv4. The wide host name is converted to the ANSI code page and resolved,
 * dotted text directly and other names through gethostbyname. icmp.dll is then loaded from the
 * Windows system folder, and up to four echoes are sent. Steps that cannot run, from finding the
 * Windows folder to a missing entry point, count as success; StatusOffline comes only from echoes
 * without a reply. Each outcome carries its closing trace line, which is written after Winsock is
 * cleaned up.
 */
#include "driver/downlevel_ping.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "base/strings.h"
#include "driver/query_trace.h"
#include "net/icmpapi.h"
#include "net/winsock2.h"
#include "resolution_status.h"

namespace {

using IcmpCreateFileFunction = HANDLE(WINAPI*)();
using IcmpSendEchoFunction = DWORD(WINAPI*)(HANDLE, IPAddr, LPVOID, WORD, PIP_OPTION_INFORMATION, LPVOID, DWORD,
                                            DWORD);
using IcmpCloseHandleFunction = BOOL(WINAPI*)(HANDLE);

constexpr int kAnsiHostBytes = 260;
constexpr int kEchoAttempts = 4;
constexpr DWORD kEchoTimeoutMs = 500;
constexpr DWORD kReplyBytes = 64;

// Four groups of one to three decimal digits, each below 256, separated by single dots.
bool IsDottedAddress(const char* text) {
  int groups = 0;
  while (true) {
    int digits = 0;
    int value = 0;
    // Stops after four digits so a long run cannot overflow value; '1234' reads four digits and
    // fails below.
    while (std::isdigit(static_cast<unsigned char>(*text)) && digits < 4) {
      value = value * 10 + (*text++ - '0');
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255) return false;
    // After the fourth group the text must end, so '1.2.3.4.5' fails here.
    if (++groups == 4) return *text == '\0';
    // Catches '1.2.3', whose third group is followed by the end instead of a dot.
    if (*text++ != '.') return false;
  }
}

DWORD ResolutionFailure(int error) {
  if (error == WSAHOST_NOT_FOUND) return StatusNoHost;
  if (error == WSATRY_AGAIN || error == WSANO_RECOVERY || error == WSANO_DATA) return StatusNameServiceTemporary;
  // Other errors go through the shared table, and an error it does not list counts as success.
  return ResolutionFailureStatus(error).value_or(StatusSuccess);
}

// The address to echo; false with the failure's status when the name does not resolve.
bool ResolveAddress(const char* host, IPAddr& address, DWORD& failure) {
  if (IsDottedAddress(host)) {
    address = inet_addr(host);
    return true;
  }
  const hostent* entry = gethostbyname(host);
  if (!entry || !entry->h_addr_list || !entry->h_addr_list[0]) {
    // The error is read right after gethostbyname, before any other call.
    failure = ResolutionFailure(WSAGetLastError());
    TraceStep(kPingTrace, u"hostname is not listed in the DNS table: fake hostname apparently");
    return false;
  }
  // Only the first listed address is echoed, as four bytes in network order.
  std::memcpy(&address, entry->h_addr_list[0], sizeof address);
  return true;
}

struct IcmpEntries {
  IcmpCreateFileFunction create;
  IcmpSendEchoFunction send;
  IcmpCloseHandleFunction close;
};

// Up to four echoes; 8 at the first reply, else 1.
DWORD Echo(const IcmpEntries& icmp, IPAddr address) {
  char payload[] = "JivPingData";  // with its terminating zero: 12 bytes
  for (int attempt = 0; attempt < kEchoAttempts; ++attempt) {
    // A fresh ICMP handle for each attempt; a handle that cannot be made ends the attempts as
    // offline.
    const HANDLE handle = icmp.create();
    if (handle == INVALID_HANDLE_VALUE) break;
    alignas(8) BYTE reply[kReplyBytes] = {};
    const DWORD replies =
        icmp.send(handle, address, payload, sizeof payload, nullptr, reply, sizeof reply, kEchoTimeoutMs);
    icmp.close(handle);
    // One request per call, so 1 means the host answered.
    if (replies == 1) return StatusSuccess;
  }
  TraceStep(kPingTrace, u"received ZERO pong data - PING FAILED(!)");
  return StatusOffline;
}

// How the down-level test ended: its status and the line it closes with (none, or one without a line feed).
struct PingOutcome {
  DWORD status;
  std::u16string_view closingTrace;
  bool lineEnded = true;
};

constexpr std::u16string_view kTerminationTrace = u"TERMINATION and CLEANING";

// Loads icmp.dll from the system folder and echoes; 8 when the library or an entry is missing.
PingOutcome EchoThroughIcmpLibrary(IPAddr address) {
  WCHAR windows[MAX_PATH] = {};
  if (GetWindowsDirectoryW(windows, MAX_PATH) == 0) {
    // Without the Windows folder no library path can be built, so the host counts as reachable.
    return {StatusSuccess, u"Failed to get WINDOWS directory - assuming PING successful(!)", false};
  }
  const std::u16string path = std::u16string(windows) + u"\\system32\\icmp.dll";
  const HMODULE library = LoadLibraryW(path.c_str());
  // A missing icmp.dll also counts as success, with the usual closing line.
  if (!library) return {StatusSuccess, kTerminationTrace, true};
  const IcmpEntries icmp{reinterpret_cast<IcmpCreateFileFunction>(GetProcAddress(library, "IcmpCreateFile")),
                         reinterpret_cast<IcmpSendEchoFunction>(GetProcAddress(library, "IcmpSendEcho")),
                         reinterpret_cast<IcmpCloseHandleFunction>(GetProcAddress(library, "IcmpCloseHandle"))};
  PingOutcome outcome{StatusSuccess, kTerminationTrace, true};
  // Only the first missing entry is traced, and the test still counts as passed.
  if (!icmp.create) {
    outcome.closingTrace = u"Failed to entry point IcmpCreateFile - assuming PING successful(!)";
  } else if (!icmp.send) {
    outcome.closingTrace = u"Failed to entry point IcmpSendEcho - assuming PING successful(!)";
  } else if (!icmp.close) {
    outcome.closingTrace = u"Failed to entry point IcmpCloseHandle - assuming PING successful(!)";
  } else {
    outcome.status = Echo(icmp, address);
  }
  // Freed on every path once loaded, after the last call through its entries.
  FreeLibrary(library);
  return outcome;
}

}  // namespace

DWORD DownLevelPing(const WCHAR* host) {
  TraceStep(kPingTrace, u"Invoking DoPingIPV6 FAILED - Running downlevel PING");
  char ansiHost[kAnsiHostBytes] = {};
  // Writes at most kAnsiHostBytes - 1 bytes, so the zeroed last byte keeps the text terminated.
  WideCharToMultiByte(CP_ACP, 0, host, -1, ansiHost, kAnsiHostBytes - 1, nullptr, nullptr);
  WSADATA data;
  const bool started = WSAStartup(MAKEWORD(1, 1), &data) == 0;
  IPAddr address = 0;
  // Starts with an empty closing line, so a failed resolution writes no closing trace and carries
  // the status that ResolveAddress filled in.
  PingOutcome outcome{StatusSuccess, {}, true};
  if (ResolveAddress(ansiHost, address, outcome.status)) outcome = EchoThroughIcmpLibrary(address);
  if (started) WSACleanup();
  // The closing line is traced after WSACleanup, however the test ended.
  if (outcome.lineEnded) {
    if (!outcome.closingTrace.empty()) TraceStep(kPingTrace, outcome.closingTrace);
  } else {
    TraceStepUnended(kPingTrace, outcome.closingTrace);
  }
  return outcome.status;
}
