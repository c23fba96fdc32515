/*
 * Asks the printer once over the backchannel whether it offers toner saving, reading the printer's
 * stored host and turning a successful query into an answered result with the reported value.
 */
#include "sheet/image_page_toner_saving.h"

#include <array>

#include "entry/backchannel_launch.h"
#include "settings/acquired_results.h"
#include "settings/registry_operations.h"

namespace {

constexpr int kTonerQueryTimeoutMs = 60000;
constexpr std::size_t kHostCharacters = 128;

}  // namespace

TonerSavingAnswer QueryTonerSaving(PropertySheetContext& context, CWnd& page) {
  std::array<WCHAR, kHostCharacters> storedHost{};
  CRegistryOperations(context.printer).ReadPrinterHost(storedHost.data(), 1);
  CString host(storedHost.data());
  // No stored host means no query and an unanswered result.
  if (host.IsEmpty()) return {};

  BackchannelConnectionOut record;
  InitBackchannelResults(&record);
  CString zone;
  const int status = AcquirePrinterInformation(host, kTonerQueryTimeoutMs, &record, QueryPrinterInfo, 0, 1, zone,
                                               context.printer, page.GetSafeHwnd(), context.devMode->LanguageIndex);
  TonerSavingAnswer answer;
  if (status == StatusSuccess) answer = {true, record.printerInfo.rpcInfoValue};
  // The query may bring lists the page has no use for.
  FreeBackchannelResults(&record);
  return answer;
}
