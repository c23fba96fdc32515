#pragma once
// The errors of banded image drawing, thrown as the kit's exception so that the device's image callbacks
// report them to the host's error handler.

#include "cad/ht_error.h"

namespace jiv_gdi {

// Throws the kit exception of banded drawing naming `function`.
[[noreturn]] void ThrowRasterError(const char* function);

// A GDI call of band drawing failed: shows the system's text of the last error to the handler (when there is
// one) under the driver's error title, then throws.
[[noreturn]] void ReportFailedBand(HT_Error_Handler* errors);

}  // namespace jiv_gdi
