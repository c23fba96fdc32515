#pragma once
// The request for the fold programs set up on the printer's controller: one synchronous GET to the printer's
// own web server, bounded by the platform's connect and receive bounds and by a cap on the body.

#include <cstddef>

#include "base/wintypes.h"
#include "ui/afxstr.h"

// Larger bodies count as a failed download; a real controller's answer is a few kilobytes.
inline constexpr std::size_t kFoldProgramBodyLimit = std::size_t{16} << 20;

// The printer's host ("DF5A4" of the printer data alone), read afresh at every call so that each printer's
// page asks its own controller; empty when the printer has none.
CString GetFoldProgramHost(HANDLE printer);

// The path of the fold-program query on the printer's web server.
CString GetFoldProgramPath();

// GETs the fold programs from port 80 of `host` and appends the body, as text, to `answer`. True when the
// request was sent and the whole body read, whatever its status (an error page reads as no programs); false
// on any failure of the connection, the request or the reading, and for a body above the limit.
bool DownloadFoldPrograms(const CString& host, CString& answer);
