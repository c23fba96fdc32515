#pragma once
// The pieces DrvEscape dispatches to. Each answers the escape's return value: 0 not handled or failed.

#include "device/pdev.h"

// The driver-private escapes 6000 to 6019.
inline constexpr ULONG kFirstPrivateEscape = 6000;
inline constexpr ULONG kLastPrivateEscape = 6019;
ULONG PrivateEscape(PDEV* pdev, ULONG escape, ULONG in_size, const void* in, ULONG out_size, void* out);

// Raw printer data handed straight to the spooler, behind whatever the spool buffer held.
ULONG PassThrough(PDEV* pdev, ULONG in_size, const void* in);
