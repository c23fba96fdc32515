#pragma once
// The answers to state questions: printer, queue and finisher statuses (a state word with its reasons) and
// the ink levels. The web-service client fills them through their receiver side; the caller reads them.

#include "controller_client_api.h"

namespace ulvo::api {

// Each returns null when memory is short.
CPrinterStatuses* NewPrinterStatuses();
CQueueStatuses* NewQueueStatuses();
CFinisherStatuses* NewFinisherStatuses();
// All four levels -1 (not known).
CInk* NewInk();

IPrinterStatuses& ReceiverOf(CPrinterStatuses& statuses);
IQueueStatuses& ReceiverOf(CQueueStatuses& statuses);
IFinisherStatuses& ReceiverOf(CFinisherStatuses& statuses);
IInk& ReceiverOf(CInk& ink);

}  // namespace ulvo::api
