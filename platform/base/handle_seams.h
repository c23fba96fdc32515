#pragma once
// Test seam of the handle table: a process that can take no more handles, so that DuplicateHandle fails with a
// source that is still open. Product code never calls it.

#include "base/winapi.h"

namespace winplat::seams {

// From now on DuplicateHandle fails with ERROR_NO_SYSTEM_RESOURCES, until called with false. As on Windows, a
// source it was asked to close is closed all the same.
WINPLAT_VISIBLE void refuse_handle_duplicates(bool refuse);

}  // namespace winplat::seams
