// The library's factory: a new discovery object with an empty list.

#include "base/winapi.h"
#include "printer_discovery.h"

DLLEXPORT CJivPrinterDiscovery* GetClass() { return JivPrinterDiscovery::Make(); }
