// The library's one export: the services root.

#include "base/winapi.h"
#include "setup_services_root.h"

DLLEXPORT ISetupServices* GetClass() { return CSetupServices::Make(); }
