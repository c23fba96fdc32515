#pragma once
// The steps of the DEVMODE merge, each on the scratch record (the output overlaid with the input) and the
// output.

#include "settings/plot_devmode.h"

// The merge proper on a caller's scratch record of a whole DriverDevMode; a null scratch (its allocation
// failed) answers kMergeRejectedAll and leaves the output untouched.
DWORD MergeWithScratch(HANDLE printer, const DriverDevMode& input, DriverDevMode& output, PageGeometry* geometry,
                       const PrinterDescription& description, BOOL fromCaller, DriverDevMode* scratch);

// The public part: paper, orientation, copies, collation, source and colour, the paper chosen from the
// printer's page-size list for the scratch record's paper series. Answers the refused fields.
DWORD MergePublicPart(HANDLE printer, const DriverDevMode& input, DriverDevMode& scratch, DriverDevMode& output,
                      PageGeometry* geometry, const PrinterDescription& description, BOOL fromCaller);
// The private part. Answers kMergeColorAdjustmentCorrected when the colour adjustment was corrected.
DWORD MergePrivatePart(HANDLE printer, const DriverDevMode& input, DriverDevMode& scratch, DriverDevMode& output,
                       const PrinterDescription& description);

// The upgrade rule for records older than the ISO A and B series flags.
void ApplySeriesUpgrade(const DriverDevMode& input, DriverDevMode& scratch, const DriverDevMode& output);
