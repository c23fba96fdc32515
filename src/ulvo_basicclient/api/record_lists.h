#pragma once
// The four lists of the client API. The web-service client fills one through its receiver side (`Add`, which
// keeps a copy of each record); the caller walks it through value objects. The lists differ only in what
// they copy, what they hand out and how their positions and cursor behave.

#include "controller_client_api.h"

namespace ulvo::api {

// Each returns null when memory is short.
CFeederList* NewFeederList();
CMediaTypeList* NewMediaTypeList();
CRollSizeList* NewRollSizeList();
CFinisherList* NewFinisherList();

// The receiver side of a list the functions above made.
IFeederList& ReceiverOf(CFeederList& list);
IMediaTypeList& ReceiverOf(CMediaTypeList& list);
IRollSizeList& ReceiverOf(CRollSizeList& list);
IFinisherList& ReceiverOf(CFinisherList& list);

}  // namespace ulvo::api
