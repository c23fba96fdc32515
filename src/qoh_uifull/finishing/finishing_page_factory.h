#pragma once
// The finishing page the sheet asks for, by the printer's folder, bound to the sheet's request.

#include <memory>

#include "entry/dialog_requests.h"
#include "ui/afxdlgs.h"

// The page of the request's kind, owned by the caller; none for a kind the sheet does not know.
std::unique_ptr<CPropertyPage> CreateFinishingPageFor(const FinishingPageRequest& request);
