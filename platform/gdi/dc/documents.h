#pragma once
// The document of a printer device context, between StartDocW and EndDoc.

#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

// AbortDoc's work: the event, the driver's DrvEndDoc(ED_ABORTDOC) and the spooler's AbortPrinter.
void abort_document(DeviceContext& dc);

}  // namespace winplat::gdi::dc
