#pragma once
// The error dialog shown for a request of the dialog entry (entry/dialog_requests.h), the same way in every
// module that carries the dialog: in that module's framework state, so that the template is the module's own.

#include "entry/dialog_requests.h"
#include "error_dialog/error_message.h"

// Shows the request's dialog with its texts through `lookup`. The icons come from the request's resource
// module, or from the module that carries the dialog when the request names none (the caller's module was not
// loaded). Answers how the dialog ended and the check box's state.
DialogAnswer ShowErrorRequest(const ErrorDialogRequest& request, ErrorTextLookup lookup);
