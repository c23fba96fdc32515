/*
 * Runs the Basic page's back-channel printer queries. The start-up query reads the host and the
 * update policies from printer data, asks under a splash, and on success copies the answer into
 * the PrinterQueryState that the sheet keeps; on failure it reports the status and may drop the
 * accounting cache. The Refresh query asks for less under a wait cursor, copies whatever came
 * back, rebuilds the information tree and, on success, rebuilds the description's media lists.
 * Both stop early when the description cannot be queried or no host is stored, and both pass the
 * page's window and the DEVMODE's language to AcquirePrinterInformation.
 */
#include "sheet/basic_printer_query.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "entry/backchannel_accounting_cache.h"
#include "entry/backchannel_launch.h"
#include "entry/backchannel_status_report.h"
#include "settings/acquired_results.h"
#include "settings/media_fold_definitions.h"
#include "settings/media_list.h"
#include "settings/registry_operations.h"
#include "sheet/basic_page_media_source.h"
#include "sheet/basic_page_tables.h"
#include "sheet/dialog_texts.h"
#include "sheet/query_splash.h"

namespace {

// Milliseconds: the acquire call waits at most one minute.
constexpr int kQueryTimeoutMs = 60000;
constexpr int kHostCharacters = 128;

// Statuses after which the accounting definitions cached for the host are no longer trusted.
bool DropsAccountingCache(int status) {
  // Only these four statuses drop the cache; a plain StatusFailure leaves it in place.
  return status == StatusNoHost || status == StatusModelNotSupported || status == StatusModelDiffers ||
         status == StatusProtocolNotSupported;
}

// The printer's host from printer data into the state; false when there is none.
bool ReadHost(CRegistryOperations& store, PrinterQueryState& query) {
  // The buffer starts zeroed, so when ReadPrinterHost writes nothing the host is empty and the
  // caller stops.
  std::array<WCHAR, kHostCharacters> host{};
  store.ReadPrinterHost(host.data(), 1);
  query.host = host.data();
  return !query.host.IsEmpty();
}

// A results record with its heap parts freed when it goes.
struct QueryResults {
  // Init in the constructor and Free in the destructor pair up; copying is deleted so the heap
  // parts are freed exactly once.
  QueryResults() { InitBackchannelResults(&record); }
  ~QueryResults() { FreeBackchannelResults(&record); }
  QueryResults(const QueryResults&) = delete;
  QueryResults& operator=(const QueryResults&) = delete;
  BackchannelConnectionOut record;
};

int Acquire(PropertySheetContext& context, CWnd& page, PrinterQueryState& query, QueryResults* results,
            std::uint32_t flags) {
  // The callers allocate with nothrow; a missing record answers StatusFailure, so the start-up
  // query reports it like any other failed query.
  if (results == nullptr) return StatusFailure;
  return AcquirePrinterInformation(query.host, kQueryTimeoutMs, &results->record, static_cast<int>(flags), 0, 1,
                                   query.zone, context.printer, page.GetSafeHwnd(),
                                   context.devMode->LanguageIndex);
}

void RebuildMediaLists(PropertySheetContext& context, CWnd& page, const BackchannelConnectionOut& record,
                       const PrinterQueryState& query, std::int32_t keptRolls, std::int32_t keptTrays) {
  PrinterDescription& description = *context.description;
  DriverDevMode& devMode = *context.devMode;
  const bool locked = query.configurationLock != 0;
  // With the configuration locked, the counts held before the query win: kept 2 rolls and 1 tray,
  // printer reports 3 and 2, and the list is built for 2 and 1.
  const std::int32_t rolls = locked ? keptRolls : record.feeders.rolls;
  const std::int32_t trays = locked ? keptTrays : record.feeders.trays;
  std::vector<std::int32_t> rollSizes;
  const RollSizeEntry* sizes = record.rollSizes.entries.get();
  // Only the roll ids are kept; a null entries pointer gives an empty list whatever count says.
  for (std::int32_t i = 0; sizes != nullptr && i < record.rollSizes.count; ++i) rollSizes.push_back(sizes[i].rollId);
  BuildMediaList(description, rolls, trays, rollSizes, TRUE);
  // The check runs after BuildMediaList because it looks at the new lists; the source is reset to
  // 0 before the warning appears.
  if (!MediaSourceStillOffered(devMode, description)) {
    devMode.CurPaperSource = 0;
    page.MessageBox(SheetText(context, devMode, kMediaUnavailableText),
                    SheetText(context, devMode, kWarningCaptionText), MB_ICONWARNING);
  }
  if (description.MTypeAv != 0) ApplyMediaFoldDefinitions(description, context.printer, record.mediaTypes, TRUE);
}

}  // namespace

std::uint32_t StartupQueryFlags(const PrinterDescription& description, std::int32_t configurationLock) {
  std::uint32_t flags = QueryStamp | QueryPrinterStatus | QueryPrinterInfo | QueryParkbox | QueryFeeders;
  if (description.HasMediaCatalog != 0) flags |= QueryMediaTypes;
  if (description.HasPaperSeriesCatalog != 0) flags |= QueryRollSizes;
  // Example: a description with a media catalogue but no paper series catalogue, unlocked, asks
  // stamp, status, info, parkbox, feeders, media types, accounting and finisher.
  if (configurationLock == 0) flags |= QueryAccounting | QueryFinisher;
  return flags;
}

std::uint32_t RefreshQueryFlags(const PrinterDescription& description) {
  std::uint32_t flags = QueryPrinterStatus | QueryFeeders;
  if (description.HasMediaCatalog != 0) flags |= QueryMediaTypes;
  if (description.HasPaperSeriesCatalog != 0) flags |= QueryRollSizes;
  return flags;
}

bool RunStartupPrinterQuery(PropertySheetContext& context, CWnd& page, PrinterQueryState& query) {
  if (context.description->BackChAv == 0) return false;
  CRegistryOperations store(context.printer);
  if (!ReadHost(store, query)) return false;
  std::int32_t permission = 0;
  // A failed policy read counts as no permission. This read also fills configurationLock, which
  // the flags below depend on.
  if (store.ReadUpdatePolicy(&permission, &query.configurationLock) != 0 || permission == 0) return false;
  std::int32_t switchedOffByUser = 0;
  // The user's switch counts only when its read succeeded.
  if (store.ReadUserUpdatePolicy(&switchedOffByUser) == 0 && switchedOffByUser != 0) return false;
  store.ReadFeedersOptionRecord(&query.configuredFeeds);
  const std::uint32_t flags = StartupQueryFlags(*context.description, query.configurationLock);

  const std::unique_ptr<QueryResults> results(new (std::nothrow) QueryResults);
  int status = StatusFailure;
  {
    // The splash lives only for this block, so it is gone before any status report below.
    const QuerySplash splash(&page);
    status = Acquire(context, page, query, results.get(), flags);
  }
  if (status == StatusSuccess) {
    // The record is copied before returning; the unique_ptr then frees it.
    query.CopyBackchannelResults(results->record);
    return true;
  }
  const int language = context.devMode->LanguageIndex;
  ReportBackchannelStatus(status, query.host, 0, language, context.printer, page.GetSafeHwnd());
  if (DropsAccountingCache(status)) DropAccountingFieldCache(context.printer, page.GetSafeHwnd(), language);
  return false;
}

bool RunRefreshPrinterQuery(PropertySheetContext& context, CWnd& page, PrinterQueryState& query,
                            CPrinterInfoTree& tree) {
  if (context.description->BackChAv == 0) return false;
  CRegistryOperations store(context.printer);
  // Kept before FreeFeedersBlock clears them: RebuildMediaLists needs them when the configuration
  // is locked.
  const std::int32_t keptRolls = query.feeders.rolls;
  const std::int32_t keptTrays = query.feeders.trays;
  if (!ReadHost(store, query)) return false;
  const CWaitCursor wait;
  const std::uint32_t flags = RefreshQueryFlags(*context.description);
  const std::unique_ptr<QueryResults> results(new (std::nothrow) QueryResults);
  if (results == nullptr) return false;
  FreeFeedersBlock(&query.feeders);
  const int status = Acquire(context, page, query, results.get(), flags);
  // Copied whatever the status, so the tree always shows the latest answer, even a failed one.
  query.CopyBackchannelResults(results->record);
  tree.Rebuild(page, context, query);
  // False tells the page not to refill its media combos; the lists keep their previous content.
  if (status != StatusSuccess) return false;
  RebuildMediaLists(context, page, results->record, query, keptRolls, keptTrays);
  return true;
}
