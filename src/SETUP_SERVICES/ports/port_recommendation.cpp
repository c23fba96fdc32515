// The port recommended for a new printer, and the names, queues and byte counting of the ports the setup
// would make.

#include <new>
#include <string>

#include "ports/port_names.h"
#include "ports/port_services_class.h"
#include "setup_string.h"
#include "system/missing_text.h"

namespace {

const VersionRecord kRelease70{7, 0, 0, 0};

bool IsAbove(const VersionRecord& release, const VersionRecord& limit) {
  const std::int32_t a[] = {release.major, release.minor, release.build, release.revision};
  const std::int32_t b[] = {limit.major, limit.minor, limit.build, limit.revision};
  for (int i = 0; i < 4; ++i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  return false;
}

// The byte counting of a new Standard TCP/IP port for the model: the row's, the other way round for
// controllers above release 7.0 when the row says so.
bool IsModelByteCountEnabled(const product_data::PortTableRow* row, const VersionRecord& release) {
  if (!row) return false;
  const bool counting = row->lprByteCounting != 0;
  return row->invertsByteCountingAfterRelease7 && IsAbove(release, kRelease70) ? !counting : counting;
}

// Null when allocation fails; each caller turns that into 2.
IString* NewString(const WCHAR* text) {
  GString* string = new (std::nothrow) GString();
  if (string) string->SetText(text);
  return string;
}

}  // namespace

// Tries the name, then name_1, name_2 and so on, until a listing shows the candidate absent. With
// PRN and PRN_1 installed the result is PRN_2. An unreadable listing stops at the current
// candidate with 5, unless 2 was already set. Only the final candidate's length is checked.
std::optional<std::u16string> CPortServices::FreePortName(const WCHAR* name) {
  const std::u16string base = name ? name : u"";
  std::u16string candidate = base;
  for (int n = 1;; ++n) {
    const PortSearch search = FindInstalledPort(candidate.c_str(), nullptr);
    if (search == PortSearch::unreadable) {
      if (lastError_ != kPortNoMemory) lastError_ = kPortEnumerationFailed;
      break;
    }
    if (search == PortSearch::absent) break;
    const std::string number = std::to_string(n);
    candidate = base + u"_" + std::u16string(number.begin(), number.end());
  }
  if (candidate.size() >= kPortNameLimit) {
    lastError_ = kPortNameTooLong;
    return std::nullopt;
  }
  return candidate;
}

// The new port carries only the free name; the result is null when no name fits or allocation
// fails.
IPrintPort* CPortServices::ValidatePortName(const WCHAR* name) {
  lastError_ = kPortNoError;
  const std::optional<std::u16string> free = FreePortName(name);
  if (!free) return nullptr;
  CPrintPort* port = new (std::nothrow) CPrintPort();
  if (!port) {
    lastError_ = kPortNoMemory;
    return nullptr;
  }
  port->SetName(free->c_str());
  return port;
}

// Builds a candidate from the model's queue and the given host and address, then picks its kind
// and names it. If an installed port matches the candidate, a copy of that port is returned with
// newPort set to 0. Otherwise the candidate is returned under a free name with newPort set to 1.
IPrintPort* CPortServices::Tavrel(std::int32_t modelId, const VersionRecord* controllerRelease, const WCHAR* host,
                                  const WCHAR* ipAddress, std::uint8_t* newPort, std::int32_t forcedKind) {
  lastError_ = kPortNoError;
  if ((IsMissing(host) && IsMissing(ipAddress)) || !controllerRelease) {
    lastError_ = kPortMissingArgument;
    return nullptr;
  }
  const product_data::PortTableRow* row = product_data::FindPortTableRow(modelId);
  if (!row) {
    lastError_ = kPortModelUnknown;
    return nullptr;
  }
  CPrintPort candidate;
  candidate.SetQueueName(row->lprQueueName);
  candidate.SetHostName(host);
  candidate.SetIpAddress(ipAddress);

  const bool lpr = IsMonitorInstalled(kLprMonitorPort);
  const bool tcp = IsMonitorInstalled(kStandardTcpIpPort);
  if ((forcedKind == kLprMonitorPort && !lpr) || (forcedKind == kStandardTcpIpPort && !tcp)) {
    lastError_ = kPortMonitorMissing;
    return nullptr;
  }
  std::int32_t kind = forcedKind;
  // The automatic choice prefers LPR when both monitors exist. A forced kind other than the two is
  // kept as is and refused below.
  if (forcedKind == 0) kind = lpr ? kLprMonitorPort : (tcp ? kStandardTcpIpPort : 0);
  // Neither monitor for the automatic kind, or a kind no port is recommended for.
  if (kind != kLprMonitorPort && kind != kStandardTcpIpPort) {
    lastError_ = kPortMonitorsUnreadableForModel;
    return nullptr;
  }
  candidate.SetKind(kind);
  // Only Standard TCP/IP candidates take the model's byte counting.
  if (kind == kStandardTcpIpPort) candidate.SetByteCountEnabled(IsModelByteCountEnabled(row, *controllerRelease));

  // A name the port could not have makes no recommendation.
  const std::optional<std::u16string> built =
      BuildPortName(kind, candidate.GetHostName(), candidate.GetIpAddress(), candidate.GetQueueName());
  // For example, host PRN1 and queue LP give PRN1_LP for Standard TCP/IP and PRN1:LP for LPR. Any
  // failure here, including a row without a queue, is reported as 7.
  if (!built) {
    lastError_ = kPortNameTooLong;
    return nullptr;
  }
  candidate.SetName(built->c_str());

  // Installed ports are read with resolution, so their addresses are filled before PortsMatch
  // compares them. An unreadable listing skips the search.
  if (const Owned<PortList> installed = ReadPorts(true)) {
    for (std::int32_t i = 0; i < installed->GetCount(); ++i) {
      auto* port = static_cast<CPrintPort*>(installed->GetAt(i));
      if (!PortsMatch(*port, candidate)) continue;
      if (newPort) *newPort = 0;
      CPrintPort* copy = CPrintPort::CopyOf(*port);
      if (!copy) lastError_ = kPortNoMemory;
      return copy;
    }
  }
  // The built name may belong to an installed port that did not match, so a free variant is
  // sought.
  const std::optional<std::u16string> free = FreePortName(built->c_str());
  if (!free) return nullptr;
  candidate.SetName(free->c_str());
  if (newPort) *newPort = 1;
  CPrintPort* copy = CPrintPort::CopyOf(candidate);
  if (!copy) lastError_ = kPortNoMemory;
  return copy;
}

// An empty host becomes "...", so a name can be shown before the host is known. A model without a
// row gives no queue and so no name, reported as 5.
IString* CPortServices::PrefetchPortName(const WCHAR* host, std::int32_t modelId, std::int32_t kind) {
  lastError_ = kPortNoError;
  if (!host) {
    lastError_ = kPortMissingArgument;
    return nullptr;
  }
  if (modelId == 0) {
    lastError_ = kPortModelUnknown;
    return nullptr;
  }
  const product_data::PortTableRow* row = product_data::FindPortTableRow(modelId);
  const std::optional<std::u16string> name =
      BuildPortName(kind, *host ? host : u"...", nullptr, row ? row->lprQueueName : nullptr);
  if (!name) {
    lastError_ = kPortEnumerationFailed;
    return nullptr;
  }
  IString* string = NewString(name->c_str());
  if (!string) lastError_ = kPortNoMemory;
  return string;
}

IString* CPortServices::PrefetchQueueName(std::int32_t modelId) {
  // Set before the lookup, so an unknown model leaves 1 rather than 6.
  lastError_ = kPortMissingArgument;
  const product_data::PortTableRow* row = product_data::FindPortTableRow(modelId);
  if (!row) return nullptr;
  lastError_ = kPortNoError;
  IString* string = NewString(row->lprQueueName);
  if (!string) lastError_ = kPortNoMemory;
  return string;
}

// Takes no controller release, so the row's value is returned without the release-7 inversion.
std::uint8_t CPortServices::PrefetchByteCountEnabled(std::int32_t modelId) {
  lastError_ = kPortMissingArgument;
  const product_data::PortTableRow* row = product_data::FindPortTableRow(modelId);
  if (!row) return 0;
  lastError_ = kPortNoError;
  return row->lprByteCounting;
}
