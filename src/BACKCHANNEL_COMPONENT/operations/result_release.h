#pragma once
// The export that gives back what a query allocated inside the result record.

#include "base/wintypes.h"
#include "profile/component_profile.h"

// Frees every block the record's address words name, each once, and gives the record its defaults again (the
// stamp answer at 472 stays). A null record is skipped; a record already reset frees nothing.
DLLEXPORT void WINAPI RemoteDelete(BackchannelConnectionOutX86* out);
