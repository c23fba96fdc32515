#pragma once
// The binding the print-system operations use (services root and log binding); AcquireSystemInfo assigns it.

#include "records/record_binding.h"

RecordBinding& SystemOperationBinding();
// For the end of a session, which releases what the binding points at.
void ClearSystemOperationBinding();
