#pragma once
// The dialogs a developer opens one by one from the test entries, filled with fixed sample values.

#include <cstdint>

#include "base/wintypes.h"

// The setup error dialog of `code` in `language`; code 1000 in its restart form.
void ShowSampleErrorDialog(std::int32_t code, std::int32_t language);
// The custom print port dialog in `language`, without a session behind it.
void ShowSampleCustomPortDialog(std::int32_t language);
