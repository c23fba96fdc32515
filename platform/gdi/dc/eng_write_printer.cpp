// The engine's bridge from a graphics driver to the spooler's job.

#include "gdi/winddi.h"
#include "spooler/winspool.h"

BOOL WINAPI EngWritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  return WritePrinter(hPrinter, pBuf, cbBuf, pcWritten);
}
