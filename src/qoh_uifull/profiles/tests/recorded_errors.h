#pragma once
// Records the error dialogs the code under test asks for, instead of showing them.

#include <vector>

#include "entry/dialog_requests.h"

class RecordedErrors : public DialogRequests {
 public:
  DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) override {
    errors.push_back(request);
    return {};
  }
  std::vector<ErrorDialogRequest> errors;
};
