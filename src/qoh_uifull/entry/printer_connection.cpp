#include "entry/printer_connection.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "backchannel_records.h"
#include "base/memory.h"
#include "entry/backchannel_accounting_cache.h"
#include "entry/backchannel_launch.h"
#include "entry/backchannel_status_report.h"
#include "entry/connection_caller_token.h"
#include "entry/dialog_requests.h"
#include "entry/loaded_description.h"
#include "settings/acquired_results.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "ui/afxwin.h"

namespace {

constexpr int kConnectionDone = 0;
constexpr int kConnectionFailed = 1;
constexpr int kConnectionNotPossible = 2;
constexpr int kCallerNotRecognised = 8;

constexpr std::size_t kHostChars = 128;

// Everything a connection asks except the printer status; the two catalogues only where the model has them.
constexpr int kConnectionQueryFlags = QueryAccounting | QueryAdvancedAccounting | QueryFinisher | QueryFeeders |
                                      QueryParkbox | QueryPrinterInfo | QueryStamp;

// Compared over the token's characters and its terminator, stopping at the first difference, so that a
// shorter text is never read past its end.
bool IsKnownCaller(LPCWSTR token) {
  if (!token) return false;
  for (std::size_t i = 0; i < std::size(kConnectionCallerToken); ++i) {
    if (token[i] != kConnectionCallerToken[i]) return false;
  }
  return true;
}

std::u16string CallerHost(const WCHAR* host) {
  if (!host) return {};
  return std::u16string(host, static_cast<std::size_t>(std::find(host, host + kHostChars - 1, u'\0') - host));
}

void WriteCallerHost(WCHAR* host, const std::u16string& text) {
  if (!host) return;
  const std::size_t length = std::min(text.size(), kHostChars - 1);
  std::copy_n(text.data(), length, host);
  host[length] = u'\0';
}

int ConnectionQueryFlags(const PrinterDescription& description) {
  int flags = kConnectionQueryFlags;
  if (description.HasMediaCatalog == 1) flags |= QueryMediaTypes;
  if (description.HasPaperSeriesCatalog == 1) flags |= QueryRollSizes;
  return flags;
}

// The host to query and the printer's host before the connection (none for a first host).
struct ConnectionHosts {
  CString host;
  std::optional<std::u16string> previous;
};

// The user names the host in the printer-name dialog, starting from the stored host or else the port's
// host. Answers the export's result when the connection ends here.
std::optional<int> AskForHost(CRegistryOperations& store, int languageIndex, HANDLE printer, ConnectionHosts& hosts) {
  WCHAR text[kHostChars] = {};
  if (store.ReadPrinterHost(text, 1) == 0 && text[0] != u'\0') {
    hosts.previous = std::u16string(text);
  } else {
    std::fill(std::begin(text), std::end(text), u'\0');
    store.GetPortHost(text);
  }
  std::u16string name(text);
  if (CurrentDialogs().AskNewPrinterName(name, languageIndex, printer).result != IDOK) return kConnectionNotPossible;
  hosts.host = CString(name.substr(0, kHostChars - 1));
  if (hosts.host.IsEmpty()) return kConnectionFailed;
  return std::nullopt;
}

// The result record of one connection, on this DLL's heap with its parts.
struct ResultRecordDeleter {
  void operator()(BackchannelConnectionOut* results) const {
    FreeFeedersBlock(&results->feeders);
    FreeMediaEntryList(&results->mediaTypes);
    FreeRollSizeEntryList(&results->rollSizes);
    LocalFree(results);
  }
};
using ResultRecord = std::unique_ptr<BackchannelConnectionOut, ResultRecordDeleter>;

// Runs the query of the connection for all users and stores its results; nothing when the result record
// cannot be allocated.
std::optional<int> QueryForAllUsers(CString& host, int timeoutMs, int queryFlags, HANDLE printer, HWND parent,
                                    int languageIndex) {
  const ResultRecord results(
      static_cast<BackchannelConnectionOut*>(LocalAlloc(LPTR, sizeof(BackchannelConnectionOut))));
  if (!results) return std::nullopt;
  InitBackchannelResults(results.get());
  CString zone;
  return AcquirePrinterInformation(host, timeoutMs, results.get(), queryFlags, 1, 1, zone, printer, parent,
                                   languageIndex);
}

bool IsFailure(int status) {
  return status == StatusOffline || status == StatusRefused || status == StatusFailure || status == StatusTimeout ||
         status == StatusProtocolNotSupported;
}

}  // namespace

DLLEXPORT int DoPrinterConnection(int timeoutMs, int interactive, WCHAR host[128], LPCWSTR callerToken,
                                  int languageIndex, HANDLE printer, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!IsKnownCaller(callerToken)) return kCallerNotRecognised;
  DebugTrace("----->DoPrinterConnection call");
  LoadedDescription description;
  if (!description.get()) return kConnectionNotPossible;
  CRegistryOperations store(printer);
  ReadFullDescription(&store, description.get(), 0);
  if (description.get()->BackChAv != 1) return kConnectionNotPossible;

  ConnectionHosts hosts;
  if (interactive) {
    if (const std::optional<int> ended = AskForHost(store, languageIndex, printer, hosts)) return *ended;
  } else {
    hosts.host = CString(CallerHost(host));
  }
  const std::u16string entered = hosts.host.str();
  // The query may take the whole time-out; the cursor says so until the clean-up is done.
  const CWaitCursor wait;
  const std::optional<int> queried = QueryForAllUsers(hosts.host, timeoutMs, ConnectionQueryFlags(*description.get()),
                                                     printer, parent, languageIndex);
  if (!queried) return kConnectionFailed;
  const int status = *queried;

  int result = kConnectionDone;
  std::u16string callerHost = hosts.host.str();
  if (interactive && status != StatusSuccess && status != StatusHelperFailed) {
    ReportBackchannelStatus(status, hosts.host, 1, languageIndex, printer, parent);
    callerHost = IsHostRejected(status) ? hosts.previous.value_or(u"") : entered;
    result = IsFailure(status) ? kConnectionFailed : kConnectionNotPossible;
  }
  WriteCallerHost(host, callerHost);
  if (!hosts.previous || callerHost.substr(0, kHostChars - 1) != *hosts.previous) {
    DropAccountingFieldCache(printer, parent, languageIndex);
    store.DeleteCredentialValue(3);
  }
  return result;
}
