// Ports made and removed through their monitors' configuration calls.

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "package/no_memory.h"
#include "ports/port_names.h"
#include "ports/port_services_class.h"
#include "ports/spooler_listing.h"
#include "ports/xcv_connection.h"
#include "spooler/tcpxcv.h"
#include "spooler/winspool.h"
#include "system/missing_text.h"

namespace {

// Bytes of answer buffer offered to a monitor where a call asks for an answer.
constexpr DWORD kMonitorAnswerBytes = 100;
constexpr std::size_t kQueueLimit = 33;        // queues of 33 characters or more do not fit
constexpr std::size_t kHostLimit = 49;         // hosts and addresses longer than 49 characters are refused
constexpr std::size_t kHostAddressChars = 48;  // what sztHostAddress holds
constexpr std::size_t kIpAddressChars = 15;    // what sztIPAddress holds
constexpr DWORD kLprPortNumber = 515;

constexpr char16_t kLprMonitor[] = u"LPR Port";
constexpr char16_t kTcpMonitor[] = u"Standard TCP/IP Port";
constexpr char16_t kLocalMonitor[] = u"Local Port";

// Null counts as empty, so every length check below treats a missing text as length 0.
std::size_t Length(const WCHAR* text) { return text ? std::char_traits<WCHAR>::length(text) : 0; }

// Copies at most N-1 characters and always terminates the field, so an overlong text is cut
// instead of running past the array; a null text gives an empty field.
template <std::size_t N>
void CopyText(WCHAR (&field)[N], const WCHAR* text) {
  const std::size_t length = std::min(Length(text), N - 1);
  std::copy_n(text, length, field);
  field[length] = u'\0';
}

// Every kind other than LPR or Standard TCP/IP maps to the local monitor, device ports included.
const WCHAR* MonitorOfKind(std::int32_t kind) {
  if (kind == kLprMonitorPort) return kLprMonitor;
  if (kind == kStandardTcpIpPort) return kTcpMonitor;
  return kLocalMonitor;
}

}  // namespace

// The checks run in a fixed order and the first failure is the result. Device ports are refused at
// once. Any kind that is neither LPR nor local is checked against the Standard TCP/IP monitor.
// Local ports need only a name. Other kinds also need a queue, and a host or an IP address, each
// within its limit.
std::int32_t CPortServices::ValidatePortRecord(const WCHAR* name, std::int32_t kind, const WCHAR* host,
                                               const WCHAR* queue, const WCHAR* ipAddress) {
  if (kind == kDevicePort) return kPortDevicePort;
  const std::int32_t monitorKind = kind == kLprMonitorPort || kind == kOtherLocalPort ? kind : kStandardTcpIpPort;
  if (!IsMonitorInstalled(monitorKind)) return kPortMonitorMissing;
  if (IsMissing(name)) return kPortMissingArgument;
  if (Length(name) > kPortNameLimit) return kPortNameTooLong;
  if (kind == kOtherLocalPort) return kPortNoError;
  if (IsMissing(queue)) return kPortMissingArgument;
  if (Length(queue) > kQueueLimit) return kPortQueueTooLong;
  if (IsMissing(host) && IsMissing(ipAddress)) return kPortMissingArgument;
  if (Length(host) > kHostLimit || Length(ipAddress) > kHostLimit) return kPortHostTooLong;
  return kPortNoError;
}

// Opens the monitor's configuration channel and sends AddPort with the given bytes; a 100-byte
// answer buffer is offered only withOutput. On failure the last error is 2 for no memory, 3 for
// access denied, 15 for any other open failure and 16 for a refused call.
bool CPortServices::AddPortThroughMonitor(const WCHAR* monitor, const BYTE* input, DWORD inputSize, bool withOutput) {
  std::vector<BYTE> answer;
  if (withOutput) {
    try {
      answer.assign(kMonitorAnswerBytes, 0);
    } catch (const std::bad_alloc&) {
      lastError_ = kPortNoMemory;
      return false;
    }
  }
  XcvConnection connection(XcvConnection::kMonitor, monitor);
  if (!connection.opened()) {
    lastError_ = connection.openError() == ERROR_ACCESS_DENIED ? kPortAccessDenied : kPortMonitorMissing;
    return false;
  }
  if (!connection.Call(u"AddPort", input, inputSize, answer.empty() ? nullptr : answer.data(),
                       static_cast<DWORD>(answer.size()))) {
    lastError_ = kPortAddRefused;
    return false;
  }
  return true;
}

bool CPortServices::InstallPrintPort(const WCHAR* name, std::int32_t kind, const WCHAR* host, const WCHAR* queue,
                                     const WCHAR* ipAddress, std::uint8_t byteCounting) {
  lastError_ = ValidatePortRecord(name, kind, host, queue, ipAddress);
  if (lastError_ != kPortNoError) return false;
  // Only a found port stops the install, with 11. An absent port or an unreadable list both go on,
  // and the next line drops whatever error the listing left.
  const PortSearch search = FindInstalledPort(name, nullptr);
  lastError_ = kPortNoError;  // a port list that cannot be read lets the monitor decide
  if (search == PortSearch::found) {
    lastError_ = kPortExists;
    return false;
  }
  // LPR and local monitors take the bare name with its terminator: "PRN" gives (3+1)*2 = 8 bytes.
  const auto nameBytes = static_cast<DWORD>((Length(name) + 1) * sizeof(WCHAR));
  bool added = false;
  if (kind == kLprMonitorPort || kind == kOtherLocalPort) {
    added = AddPortThroughMonitor(MonitorOfKind(kind), reinterpret_cast<const BYTE*>(name), nameBytes, true);
  } else if (kind == kStandardTcpIpPort) {
    PORT_DATA_1 data{};
    // A name of exactly 64 characters or a queue of exactly 33 passes ValidatePortRecord but is
    // refused here.
    if (Length(name) >= kPortNameLimit) {
      lastError_ = kPortNameTooLong;
      return false;
    }
    if (Length(queue) >= kQueueLimit) {
      lastError_ = kPortQueueTooLong;
      return false;
    }
    // A host of up to 48 characters goes to the host field, with an IP address of up to 15 beside
    // it. Otherwise a short IP address fills both fields, and one of up to 48 characters fills
    // only the host field. Anything else is refused with 1, for example a 49-character host with
    // no address.
    if (!IsMissing(host) && Length(host) <= kHostAddressChars) {
      CopyText(data.sztHostAddress, host);
      if (!IsMissing(ipAddress) && Length(ipAddress) <= kIpAddressChars) CopyText(data.sztIPAddress, ipAddress);
    } else if (!IsMissing(ipAddress) && Length(ipAddress) <= kIpAddressChars) {
      CopyText(data.sztIPAddress, ipAddress);
      CopyText(data.sztHostAddress, ipAddress);
    } else if (!IsMissing(ipAddress) && Length(ipAddress) <= kHostAddressChars) {
      CopyText(data.sztHostAddress, ipAddress);
    } else {
      lastError_ = kPortMissingArgument;
      return false;
    }
    CopyText(data.sztPortName, name);
    // Describes an LPR port on TCP port 515 whose byte counting follows the caller's flag.
    data.dwVersion = 1;
    data.dwProtocol = PROTOCOL_LPR_TYPE;
    data.cbSize = sizeof data;
    data.dwPortNumber = kLprPortNumber;
    data.dwDoubleSpool = byteCounting;
    CopyText(data.sztQueue, queue);
    added = AddPortThroughMonitor(kTcpMonitor, reinterpret_cast<const BYTE*>(&data), sizeof data, false);
  } else {
    lastError_ = kPortKindUnsupported;
    return false;
  }
  // On failure AddPortThroughMonitor has already set the error; success clears it.
  if (added) lastError_ = kPortNoError;
  return added;
}

// Lists the local printers at level 2 and compares each printer's port name with the given name,
// lowering both sides so that case does not matter.
bool CPortServices::IsPortUsedByPrinter(const WCHAR* name) {
  try {
    const SpoolerListing listing = ListFromSpooler([](LPBYTE data, DWORD size, LPDWORD needed, LPDWORD returned) {
      return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, data, size, needed, returned);
    });
    if (listing.outcome == SpoolerListing::kFailed) {
      lastError_ = kPortPrintersUnreadable;
      // The spooler's own error is kept beside 19; an allocation failure keeps 2 there instead.
      printerEnumerationError_ = static_cast<std::int32_t>(listing.error);
      return false;
    }
    const std::u16string port = LowerCase(name);
    const auto* printers = listing.Records<PRINTER_INFO_2W>();
    for (DWORD i = 0; i < listing.count; ++i) {
      if (printers[i].pPortName && LowerCase(printers[i].pPortName) == port) return true;
    }
  } catch (const std::bad_alloc&) {
    lastError_ = kPortPrintersUnreadable;
    printerEnumerationError_ = kPortNoMemory;
  }
  return false;
}

// Standard TCP/IP ports are deleted with a version-1 DELETE_PORT_DATA_1 and no answer buffer.
// Other monitors get the bare name with its terminator and a 100-byte answer buffer. A refused
// call leaves 17.
bool CPortServices::DeletePortThroughMonitor(const WCHAR* monitor, CPrintPort& installed) {
  std::vector<BYTE> answer(kMonitorAnswerBytes, 0);
  XcvConnection connection(XcvConnection::kMonitor, monitor);
  if (!connection.opened()) {
    lastError_ = connection.openError() == ERROR_ACCESS_DENIED ? kPortAccessDenied : kPortMonitorMissing;
    return false;
  }
  bool deleted = false;
  if (installed.GetKind() == kStandardTcpIpPort) {
    DELETE_PORT_DATA_1 data{};
    CopyText(data.psztPortName, installed.GetName());
    data.dwVersion = 1;
    deleted = connection.Call(u"DeletePort", &data, sizeof data, nullptr, 0);
  } else {
    const WCHAR* name = installed.GetName();
    deleted = connection.Call(u"DeletePort", name, static_cast<DWORD>((Length(name) + 1) * sizeof(WCHAR)),
                              answer.data(), kMonitorAnswerBytes);
  }
  if (!deleted) lastError_ = kPortDeleteRefused;
  return deleted;
}

// Refuses in this order: a port that is not found, also when ports cannot be listed, with 12;
// device ports and XPSPORT: with 14; a port a local printer uses with 13. Only then is the monitor
// of the installed port's kind asked.
bool CPortServices::DeletePrintPort(const WCHAR* name) {
  lastError_ = kPortNoError;
  CPrintPort installed;
  if (FindInstalledPort(name, &installed) != PortSearch::found) {
    lastError_ = kPortNotInstalled;
    return false;
  }
  const std::u16string upper = UpperCase(name);
  if (IsDevicePortName(upper) || upper == u"XPSPORT:") {
    lastError_ = kPortDevicePort;
    return false;
  }
  if (IsPortUsedByPrinter(name)) {
    lastError_ = kPortInUse;
    return false;
  }
  return AnswerUnlessOutOfMemory(
      lastError_, [&] { return DeletePortThroughMonitor(MonitorOfKind(installed.GetKind()), installed); });
}
