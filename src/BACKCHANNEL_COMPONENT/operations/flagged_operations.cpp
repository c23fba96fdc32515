/*
 * Runs the questions that the query's flags select, in the table's fixed order, each through the
 * connection's Ask so that the backchannel's overrides fill the record. The answer is the status
 * of the last question asked, or the caller's `result` when no flag is set. After the questions,
 * an accounting answer still unknown becomes advanced accounting for printer types 16 and 21.
 */
#include "driver/flagged_operations.h"

#include "driver/query_context.h"

namespace {

using Question = int (*)(BackChannelOperations&, QueryOut&);

struct FlaggedQuestion {
  std::uint32_t flag;
  Question ask;
};

// In the order they run.
constexpr FlaggedQuestion kQuestions[] = {
    {QueryX86Parkbox, [](BackChannelOperations& c, QueryOut& out) { return c.GetParkboxStatus(out); }},
    {QueryX86Stamp, [](BackChannelOperations& c, QueryOut& out) { return c.IsStampAvailable(&out.stampAvailable); }},
    {QueryX86Feeders, [](BackChannelOperations& c, QueryOut& out) { return c.GetFeedersConfiguration(out.feeders); }},
    {QueryX86Finisher, [](BackChannelOperations& c, QueryOut& out) { return c.GetFinisherStatus(out.finisher); }},
    {QueryX86PrinterStatus, [](BackChannelOperations& c, QueryOut& out) { return c.GetPrinterStatus(out); }},
    {QueryX86PrinterInfo, [](BackChannelOperations& c, QueryOut& out) { return c.GetPrinterInformation(out); }},
    {QueryX86MediaTypes, [](BackChannelOperations& c, QueryOut& out) { return c.GetMediaTypeList(out); }},
    {QueryX86Accounting,
     [](BackChannelOperations& c, QueryOut& out) { return c.IsAdvancedAccountingAvailable(&out.accountingAvailability); }},
};

// Controllers of these printer types keep their accounting to themselves: it counts as advanced accounting.
bool HasOwnAccounting(std::int32_t printerType) { return printerType == 16 || printerType == 21; }

}  // namespace

int RunFlaggedOperations(BackchannelInterface& connection, const QueryContext& query, int result) {
  QueryOut& out = *query.out;
  const std::uint32_t flags = query.in->queryFlags;
  for (const FlaggedQuestion& question : kQuestions) {
    if (!(flags & question.flag)) continue;
    // Once the query's time has run out the connection counts as interrupted: every later question answers 7.
    if (query.scope.ended()) connection.Interrupt();
    // Each answer overwrites `result`, so an earlier failure is lost once a later question
    // answers.
    result = connection.Ask([&](BackChannelOperations& o) { return question.ask(o, out); });
  }
  // This runs after every question, so it only fills a gap. For example, printer type 21 with
  // AccountingUnknown becomes AdvancedAccountingAvailable, but an answer the backchannel gave is
  // kept.
  if ((flags & QueryX86Accounting) && HasOwnAccounting(out.printerType) &&
      out.accountingAvailability == AccountingUnknown) {
    out.accountingAvailability = AdvancedAccountingAvailable;
  }
  return result;
}
