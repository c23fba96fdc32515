#pragma once
// The fixed text with which the printer-initialisation event and the device-settings DLL identify
// themselves to DoPrinterConnection; both modules compile this one definition.

inline constexpr char16_t kConnectionCallerToken[] = u"5c1d7e0a-93b4-4f62-a8d1-2e07c9b36f45";
static_assert(sizeof kConnectionCallerToken / sizeof(char16_t) == 37);
