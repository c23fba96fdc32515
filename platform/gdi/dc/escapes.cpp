// Escapes: ExtEscape and Escape reach the graphics driver's DrvEscape after the printer interface DLL
// has seen them as DOCUMENTEVENT_ESCAPE.

#include "base/winerror.h"
#include "gdi/dc/device_context.h"

using namespace winplat::gdi::dc;

int WINAPI ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData) {
  auto dc = dc_of(hdc);
  if (!dc) return -1;
  if (!dc->device || cjInput < 0 || cjOutput < 0 || (cjInput > 0 && !lpInData) || (cjOutput > 0 && !lpOutData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  DOCEVENT_ESCAPE event{iEscape, cjInput, const_cast<LPSTR>(lpInData)};
  if (raise_document_event(*dc, DOCUMENTEVENT_ESCAPE, sizeof(event), &event, static_cast<ULONG>(cjOutput),
                           lpOutData) == DOCUMENTEVENT_FAILURE) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return -1;
  }
  const ULONG answer = dc->device->escape(static_cast<ULONG>(iEscape), static_cast<ULONG>(cjInput),
                                          const_cast<LPSTR>(lpInData), static_cast<ULONG>(cjOutput), lpOutData);
  return static_cast<int>(answer);
}

int WINAPI Escape(HDC hdc, int iEscape, int cjIn, LPCSTR pvIn, LPVOID pvOut) {
  // The old call has no output size: an escape that answers data gets the four bytes QUERYESCSUPPORT
  // and SETCOPYCOUNT use, others none.
  const int out_size = pvOut && (iEscape == static_cast<int>(QUERYESCSUPPORT) ||
                                 iEscape == static_cast<int>(SETCOPYCOUNT))
                           ? static_cast<int>(sizeof(DWORD))
                           : 0;
  return ExtEscape(hdc, iEscape, cjIn, pvIn, out_size, static_cast<LPSTR>(pvOut));
}
