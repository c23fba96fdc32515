#include "driver/flagged_operations.h"

#include "driver/query_context.h"
#include "driver/query_texts.h"

namespace {

// The printer types whose controllers are not asked about accounting: both values count as available.
bool SkipsAccountingQuestions(int printerType) {
  switch (printerType) {
    case 16:
    case 21:
    case 23:
    case 24:
    case 25: return true;
    default: return false;
  }
}

void MarkAccountingAvailable(AccountingBlock& accounting) {
  accounting.accountingAvailable = 1;
  accounting.advancedAccounting = 1;
}

using Question = int (*)(BackchannelInterface&, QueryOut&);

struct FlaggedQuestion {
  std::uint32_t flag;
  Question ask;
};

// The questions between accounting and advanced accounting, in the order they run.
constexpr FlaggedQuestion kQuestions[] = {
    {QueryParkbox, [](BackchannelInterface& c, QueryOut& out) { return c.GetParkboxStatus(&out.parkbox); }},
    {QueryStamp, [](BackchannelInterface& c, QueryOut& out) { return c.IsStampAvailable(&out.stampAvailable); }},
    {QueryFeeders, [](BackchannelInterface& c, QueryOut& out) { return c.GetFeedersConfiguration(&out.feeders); }},
    {QueryFinisher, [](BackchannelInterface& c, QueryOut& out) { return c.GetFinisherStatus(&out.finisherStatus); }},
    {QueryPrinterStatus,
     [](BackchannelInterface& c, QueryOut& out) { return c.GetPrinterStatus(&out.printerStatus); }},
    {QueryPrinterInfo,
     [](BackchannelInterface& c, QueryOut& out) { return c.GetPrinterInformation(&out.printerInfo); }},
    {QueryMediaTypes, [](BackchannelInterface& c, QueryOut& out) { return c.GetMediaTypeList(&out.mediaTypes); }},
    {QueryRollSizes, [](BackchannelInterface& c, QueryOut& out) { return c.GetRollSizeList(&out.rollSizes); }},
};

}  // namespace

int RunFlaggedOperations(BackchannelInterface& connection, const QueryContext& query, int result) {
  const QueryIn& in = *query.in;
  QueryOut& out = *query.out;
  const std::uint32_t flags = in.queryFlags;
  // Once the query's time has run out the connection counts as interrupted, whether or not the watchdog got to
  // it first: every later question answers 7.
  const auto ask = [&](auto question) {
    if (query.scope.ended()) connection.Interrupt();
    return question();
  };
  // The printer type is the caller's until the printer information of this run replaces it.
  if (flags & QueryAccounting) {
    if (SkipsAccountingQuestions(out.printerInfo.typeCode)) {
      MarkAccountingAvailable(out.accounting);
    } else {
      result = ask([&] { return connection.IsAccountingAvailable(&out.accounting); });
    }
  }
  for (const FlaggedQuestion& question : kQuestions) {
    if (flags & question.flag) result = ask([&] { return question.ask(connection, out); });
  }
  if (flags & QueryAdvancedAccounting) {
    connection.SetInterruptionEventName(query.interruptionEventName);
    if (SkipsAccountingQuestions(out.printerInfo.typeCode)) {
      MarkAccountingAvailable(out.accounting);
    } else {
      connection.SetHelperPath(WithClosingBackslash(FieldText(in.moduleFolder)) + FieldText(in.helperProgramName));
      result = ask([&] { return connection.IsAdvancedAccountingAvailable(&out.accounting); });
    }
  }
  return result;
}
