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

using Question = int (*)(BackChannelOperations&, QueryOut&);

struct FlaggedQuestion {
  std::uint32_t flag;
  Question ask;
};

// The questions between accounting and advanced accounting, in the order they run.
constexpr FlaggedQuestion kQuestions[] = {
    {QueryParkbox, [](BackChannelOperations& c, QueryOut& out) { return c.GetParkboxStatus(&out.parkbox); }},
    {QueryStamp, [](BackChannelOperations& c, QueryOut& out) { return c.IsStampAvailable(&out.stampAvailable); }},
    {QueryFeeders, [](BackChannelOperations& c, QueryOut& out) { return c.GetFeedersConfiguration(&out.feeders); }},
    {QueryFinisher, [](BackChannelOperations& c, QueryOut& out) { return c.GetFinisherStatus(&out.finisherStatus); }},
    {QueryPrinterStatus,
     [](BackChannelOperations& c, QueryOut& out) { return c.GetPrinterStatus(&out.printerStatus); }},
    {QueryPrinterInfo,
     [](BackChannelOperations& c, QueryOut& out) { return c.GetPrinterInformation(&out.printerInfo); }},
    {QueryMediaTypes, [](BackChannelOperations& c, QueryOut& out) { return c.GetMediaTypeList(&out.mediaTypes); }},
    {QueryRollSizes, [](BackChannelOperations& c, QueryOut& out) { return c.GetRollSizeList(&out.rollSizes); }},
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
      result = ask([&] {
        return connection.Ask([&](BackChannelOperations& o) { return o.IsAccountingAvailable(&out.accounting); });
      });
    }
  }
  for (const FlaggedQuestion& question : kQuestions) {
    if (flags & question.flag) {
      result = ask([&] { return connection.Ask([&](BackChannelOperations& o) { return question.ask(o, out); }); });
    }
  }
  if (flags & QueryAdvancedAccounting) {
    connection.Ask([&](BackChannelOperations& o) {
      o.SetInterruptionEventName(query.interruptionEventName);
      return StatusSuccess;
    });
    if (SkipsAccountingQuestions(out.printerInfo.typeCode)) {
      MarkAccountingAvailable(out.accounting);
    } else {
      const std::u16string helperPath =
          WithClosingBackslash(FieldText(in.moduleFolder)) + FieldText(in.helperProgramName);
      result = ask([&] {
        return connection.Ask([&](BackChannelOperations& o) {
          o.SetHelperPath(helperPath);
          return o.IsAdvancedAccountingAvailable(&out.accounting);
        });
      });
    }
  }
  return result;
}
