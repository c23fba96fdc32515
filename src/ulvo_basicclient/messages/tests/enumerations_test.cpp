// The 29 word lists of the code strings: each writes its words in code order as the plain word, also where
// several lists share a word; and how a list reads a word, a number, an unknown text and an empty one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soapH.h"
#include "testing/test_context.h"

namespace {

using ulvo::messages::testing::TestContext;

// The words a list writes for its codes 0, 1, ... `count` - 1.
template <class E, const char* (*ToText)(soap*, E)>
std::vector<std::string> words(std::size_t count) {
  TestContext context;
  std::vector<std::string> texts;
  // Each code is cast from its index, so a list's codes must run from 0 to count - 1 with no gaps.
  // Each returned char pointer is copied into a std::string before the context goes away.
  for (std::size_t code = 0; code < count; ++code) texts.push_back(ToText(context, static_cast<E>(code)));
  return texts;
}

// One row per list: its type name for the trace, a words<> instance that writes the list's first n
// codes, and the words expected in code order.
struct WordList {
  const char* name;
  std::vector<std::string> (*written)(std::size_t);
  std::vector<std::string> expected;
};

// Pastes the type into both the row's name and the generated writer soap_<type>2s, so a row's
// writer cannot drift from its name.
#define WORD_LIST(type, ...)                               \
  {                                                        \
#type, words < type, soap_##type##2s>, { __VA_ARGS__ } \
  }

// Lists that share words, such as the queue and print server states or the printer and finisher
// states, each appear in full, so one list's words never stand in for another's.
const WordList kWordLists[] = {
    WORD_LIST(apiLog__SupportedServerType, "PrintServer", "Printer"),
    WORD_LIST(apiLog__SupportedReasonToLogout, "ShuttingDown", "GoingToSleep"),
    WORD_LIST(datLoc__SupportedUnit, "SI", "US"),
    WORD_LIST(apiCap__SupportedConfigurationElement, "MediaCatalogue", "PrintCapabilities", "PrintDefaults",
              "PrintConstraints"),
    WORD_LIST(apiFlt__SupportedServiceDeniedReason, "ServerStartingUp", "ServerShuttingDown", "ServerInMaintenance",
              "ServerHandlingTooManyJobs", "ServerSpoolFull", "ClientNotAuthorized", "ClientVersionNotSupported"),
    WORD_LIST(apiFlt__SupportedNoSuchClientProfileReason, "ClientProfileNotFound"),
    WORD_LIST(apiFlt__SupportedNoSuchClientSessionReason, "ClientSessionFormatInvalid", "ClientSessionNotFound"),
    WORD_LIST(apiFlt__SupportedNoSuchQueueReason, "QueueNotFound"),
    WORD_LIST(apiFlt__SupportedInvalidJobSpecificationReason, "PageProgrammingNotSupported",
              "DocumentTicketListInvalid", "PrintSettingNotSupported", "PrintResourceNotFound"),
    WORD_LIST(apiFlt__SupportedNoSuchSubmissionSessionReason, "SubmissionSessionNotFound"),
    WORD_LIST(apiFlt__SupportedNoSuchDocumentReason, "DocumentNotFound"),
    WORD_LIST(apiFlt__SupportedTransferUnexpectedReason, "DocumentOrderIncorrect", "DocumentTransferNotComplete",
              "TooManyDocuments", "CancelDocumentTransferNotSupported"),
    WORD_LIST(apiFlt__SupportedReceptionFailureReason, "TransferFailed", "JobCanceled", "SpoolFull"),
    WORD_LIST(apiFlt__SupportedMissingDocumentReason, "DocumentNotTransferred"),
    WORD_LIST(apiFlt__SupportedNoSuchJobCommandReason, "PromoteQueuedJobNotSupported", "SuspendQueuedJobNotSupported",
              "ResumeQueuedJobNotSupported"),
    WORD_LIST(ns1__SupportedPrintServerState, "Running", "Warning", "Suspended", "Stopped"),
    WORD_LIST(ns1__SupportedQueueState, "Running", "Warning", "Suspended", "Stopped"),
    WORD_LIST(ns1__SupportedPrinterState, "Idle", "Busy", "Stopped"),
    WORD_LIST(ns1__SupportedFinisherState, "Idle", "Busy", "Stopped"),
    WORD_LIST(ns1__SupportedFeederType, "RollFeeder", "PortraitSheetFeeder", "LandscapeSheetFeeder"),
    WORD_LIST(ns1__SupportedFeederState, "Loaded", "Empty", "Opened"),
    WORD_LIST(ns2__SupportedStatusElement, "PrinterStatus", "FinisherStatus", "MediaStatus", "LinkStatus"),
    WORD_LIST(datTra__SupportedJobState, "Active", "Pending", "Concluded"),
    WORD_LIST(datTra__SupportedJobStateReason, "Receiving", "Processing", "Transferring", "Printing", "Canceling",
              "Queued", "OnHoldUponUserRequest", "OnHoldUponQueueRequest", "OnHoldUponDeviceRequest", "Printed",
              "Stored", "Transferred", "Canceled", "Aborted"),
    WORD_LIST(datTra__SupportedQueuedJobEventType, "JobsEnumerated", "JobInserted", "JobUpdated", "JobMoved",
              "JobRemoved", "JobsCleared"),
    WORD_LIST(apiSub__SupportedTransferControl, "ContinueDocumentTransfer", "CommitDocumentTransfer",
              "CancelDocumentTransfer"),
    WORD_LIST(apiSub__SupportedCloseJobControl, "CommitJob", "CancelJob"),
    WORD_LIST(apiSub__SupportedSettingSupportPolicy, "BestEffort", "MustHonor"),
    WORD_LIST(apiCtl__SupportedJobCommand, "CancelQueuedJob", "PromoteQueuedJob", "SuspendQueuedJob",
              "ResumeQueuedJob"),
};

TEST(Enumerations, EachListWritesItsWordsInCodeOrder) {
  // Catches a list dropped from the table, since 29 is the number of rows written above.
  EXPECT_EQ(std::size(kWordLists), 29u);
  for (const WordList& list : kWordLists) {
    SCOPED_TRACE(list.name);
    // The expected length sets how many codes are written, so each row checks exactly the codes it
    // lists.
    EXPECT_EQ(list.written(list.expected.size()), list.expected);
  }
}

// Each read calls the generated string-to-code function directly, with no envelope around it.
TEST(Enumerations, TheRuntimeReadsWordsNumbersAndNothingElse) {
  TestContext context;
  // Starts at code 0, which is Idle in this list, so each read below shows whether it replaced the
  // value.
  ns1__SupportedPrinterState state{};
  EXPECT_EQ(soap_s2ns1__SupportedPrinterState(context, "Stopped", &state), SOAP_OK);
  EXPECT_EQ(state, ns1__SupportedPrinterState::Stopped);
  // A number reads as its code within the list's range; out of it, a word of another list and an empty text
  // are refused and the value stays as it was.
  EXPECT_EQ(soap_s2ns1__SupportedPrinterState(context, "1", &state), SOAP_OK);
  EXPECT_EQ(state, ns1__SupportedPrinterState::Busy);
  // The printer states have three codes, 0 to 2, so 7 is past the last one and gives a type error.
  EXPECT_EQ(soap_s2ns1__SupportedPrinterState(context, "7", &state), SOAP_TYPE);
  // Running belongs to the queue and print server states but not to the printer states.
  EXPECT_EQ(soap_s2ns1__SupportedPrinterState(context, "Running", &state), SOAP_TYPE);
  // An empty text gives its own error instead of the type error.
  EXPECT_EQ(soap_s2ns1__SupportedPrinterState(context, "", &state), SOAP_EMPTY);
  EXPECT_EQ(state, ns1__SupportedPrinterState::Busy);
}

}  // namespace
