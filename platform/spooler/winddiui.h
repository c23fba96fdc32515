/*
 * Declares what the spooler needs to call into a printer interface DLL: the event codes for
 * DrvPrinterEvent, DrvDriverEvent and DrvDocumentEvent, the DrvConvertDevMode modes, and the
 * records those entry points read or fill. Each record has static_asserts on its x64 offsets and
 * size. A field change that would shift the layout a DLL expects therefore fails to compile
 * instead of misreading memory. The records are plain aggregates with no behaviour of their own.
 */
#pragma once
// The printer interface DLL contract: the entry points the spooler calls in a driver's configuration
// file, and the records they take, in their Windows x64 layouts.

#include <cstddef>

#include "base/devmode.h"
#include "base/wintypes.h"

// DrvPrinterEvent events and flags.
#define PRINTER_EVENT_CONFIGURATION_CHANGE 0
// PRINTER_EVENT codes are consecutive values from 0, passed as the INT DriverEvent argument of
// DrvPrinterEvent; they are alternatives, not bits to combine.
#define PRINTER_EVENT_ADD_CONNECTION 1
#define PRINTER_EVENT_DELETE_CONNECTION 2
#define PRINTER_EVENT_INITIALIZE 3
#define PRINTER_EVENT_DELETE 4
#define PRINTER_EVENT_CACHE_REFRESH 5
#define PRINTER_EVENT_CACHE_DELETE 6
#define PRINTER_EVENT_ATTRIBUTES_CHANGED 7
#define PRINTER_EVENT_CONFIGURATION_UPDATE 8
// The only flag bit travels in the separate Flags argument, so it can accompany any of the event
// codes above.
#define PRINTER_EVENT_FLAG_NO_UI 0x00000001u

// DrvDriverEvent events.
#define DRIVER_EVENT_INITIALIZE 0x00000001u
// DRIVER_EVENT values are passed as dwDriverEvent to DrvDriverEvent, together with a driver record
// of the level given in dwLevel.
#define DRIVER_EVENT_DELETE 0x00000002u

// DrvConvertDevMode modes.
#define CDM_CONVERT 0x01u
// CDM modes are the fMode argument of DrvConvertDevMode.
#define CDM_CONVERT351 0x02u
#define CDM_DRIVER_DEFAULT 0x04u

// Level-1 record for DrvUpgradePrinter: two pointers, so the second sits at 8 and the record is 16
// bytes.
struct DRIVER_UPGRADE_INFO_1W {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
};
static_assert(offsetof(DRIVER_UPGRADE_INFO_1W, pOldDriverDirectory) == 8 && sizeof(DRIVER_UPGRADE_INFO_1W) == 16);
using PDRIVER_UPGRADE_INFO_1W = DRIVER_UPGRADE_INFO_1W*;

// DrvQueryJobAttributes records: each level extends the one before.
struct ATTRIBUTE_INFO_1 {
  // All seven fields are DWORDs, so there is no padding and field n sits at 4·n; the checks
  // confirm 8 for the third field and 24 for the seventh.
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
};
static_assert(offsetof(ATTRIBUTE_INFO_1, dwNupBorderFlags) == 8);
static_assert(offsetof(ATTRIBUTE_INFO_1, dwDrvNumberOfCopies) == 24 && sizeof(ATTRIBUTE_INFO_1) == 28);

// Each higher level repeats the lower level's fields in the same order instead of deriving from
// it, so a larger record can be read as a smaller level; the new field lands at 28, exactly the
// size of level 1.
struct ATTRIBUTE_INFO_2 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
};
static_assert(offsetof(ATTRIBUTE_INFO_2, dwColorOptimization) == 28 && sizeof(ATTRIBUTE_INFO_2) == 32);

struct ATTRIBUTE_INFO_3 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  // The two SHORTs fill offsets 32 and 34 with no gap, which keeps level 3 at 36 bytes, a multiple
  // of its 4-byte alignment.
  SHORT dmPrintQuality;
  SHORT dmYResolution;
};
static_assert(offsetof(ATTRIBUTE_INFO_3, dmPrintQuality) == 32 && offsetof(ATTRIBUTE_INFO_3, dmYResolution) == 34);
static_assert(sizeof(ATTRIBUTE_INFO_3) == 36);

struct ATTRIBUTE_INFO_4 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  SHORT dmPrintQuality;
  SHORT dmYResolution;
  // Level 4 continues at 36, straight after the SHORT pair, so its five DWORDs end at 56 with no
  // padding.
  DWORD dwDuplexFlags;
  DWORD dwNupDirection;
  DWORD dwBookletFlags;
  DWORD dwScalingPercentX;
  DWORD dwScalingPercentY;
};
static_assert(offsetof(ATTRIBUTE_INFO_4, dwDuplexFlags) == 36 && offsetof(ATTRIBUTE_INFO_4, dwNupDirection) == 40);
static_assert(offsetof(ATTRIBUTE_INFO_4, dwBookletFlags) == 44 && offsetof(ATTRIBUTE_INFO_4, dwScalingPercentX) == 48);
static_assert(offsetof(ATTRIBUTE_INFO_4, dwScalingPercentY) == 52 && sizeof(ATTRIBUTE_INFO_4) == 56);

using PATTRIBUTE_INFO_1 = ATTRIBUTE_INFO_1*;
using PATTRIBUTE_INFO_2 = ATTRIBUTE_INFO_2*;
using PATTRIBUTE_INFO_3 = ATTRIBUTE_INFO_3*;
using PATTRIBUTE_INFO_4 = ATTRIBUTE_INFO_4*;

// DevQueryPrintEx record.
struct DEVQUERYPRINT_INFO {
  // cbSize and Level are WORDs filling only bytes 0 to 3; hPrinter is pointer-aligned and starts
  // at 8, leaving four padding bytes the layout must keep.
  WORD cbSize;
  WORD Level;
  HANDLE hPrinter;
  DEVMODEW* pDevMode;
  LPWSTR pszErrorStr;
  // The two character counts sit at 32 and 36 after pszErrorStr, ending the record at 40 with no
  // tail padding.
  DWORD cchErrorStr;
  DWORD cchNeeded;
};
static_assert(offsetof(DEVQUERYPRINT_INFO, Level) == 2 && offsetof(DEVQUERYPRINT_INFO, hPrinter) == 8);
static_assert(offsetof(DEVQUERYPRINT_INFO, pDevMode) == 16 && offsetof(DEVQUERYPRINT_INFO, pszErrorStr) == 24);
static_assert(offsetof(DEVQUERYPRINT_INFO, cchErrorStr) == 32 && offsetof(DEVQUERYPRINT_INFO, cchNeeded) == 36);
static_assert(sizeof(DEVQUERYPRINT_INFO) == 40);
using PDEVQUERYPRINT_INFO = DEVQUERYPRINT_INFO*;

// Entry points of a printer interface DLL, as the spooler finds them with GetProcAddress.
using PFN_DrvPrinterEvent = BOOL (*)(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam);
using PFN_DrvDriverEvent = BOOL (*)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
using PFN_DrvUpgradePrinter = BOOL (*)(DWORD Level, LPBYTE pDriverUpgradeInfo);
using PFN_DrvConvertDevMode = BOOL (*)(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                       DWORD fMode);
using PFN_DrvDeviceCapabilities = DWORD (*)(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                            PDEVMODEW pDevMode);
using PFN_DrvSplDeviceCaps = DWORD (*)(HANDLE hPrinter, PWSTR pszDeviceName, WORD Capability, PVOID pOutput,
                                       DWORD cchBufSize, PDEVMODEW pDevmode);
using PFN_DrvQueryJobAttributes = BOOL (*)(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo);

// DrvDocumentEvent events, answers and records.
#define DOCUMENTEVENT_CREATEDCPRE 1
#define DOCUMENTEVENT_CREATEDCPOST 2
#define DOCUMENTEVENT_RESETDCPRE 3
#define DOCUMENTEVENT_RESETDCPOST 4
#define DOCUMENTEVENT_STARTDOC 5
// STARTDOCPRE and ENDDOCPRE reuse the values of STARTDOC and ENDDOC, so a switch over iEsc cannot
// list both names of a pair as separate cases.
#define DOCUMENTEVENT_STARTDOCPRE 5
#define DOCUMENTEVENT_STARTPAGE 6
#define DOCUMENTEVENT_ENDPAGE 7
#define DOCUMENTEVENT_ENDDOC 8
#define DOCUMENTEVENT_ENDDOCPRE 8
#define DOCUMENTEVENT_ABORTDOC 9
#define DOCUMENTEVENT_DELETEDC 10
#define DOCUMENTEVENT_ESCAPE 11
#define DOCUMENTEVENT_ENDDOCPOST 12
#define DOCUMENTEVENT_STARTDOCPOST 13
// SUCCESS shares the value 1 with CREATEDCPRE, so an answer is told apart only by where it
// appears: the int return of DrvDocumentEvent, not iEsc.
#define DOCUMENTEVENT_SUCCESS 1
#define DOCUMENTEVENT_UNSUPPORTED 0
#define DOCUMENTEVENT_FAILURE (-1)

// Three pointers put bIC at 24; the BOOL then leaves four bytes of tail padding, making the size
// 32.
struct DOCEVENT_CREATEDCPRE {
  PWSTR pszDriver;
  PWSTR pszDevice;
  PDEVMODEW pdm;
  BOOL bIC;
};
static_assert(offsetof(DOCEVENT_CREATEDCPRE, pdm) == 16 && offsetof(DOCEVENT_CREATEDCPRE, bIC) == 24);
static_assert(sizeof(DOCEVENT_CREATEDCPRE) == 32);

// The two ints share the first 8 bytes, so pvInData needs no padding before it and the record is
// 16 bytes.
struct DOCEVENT_ESCAPE {
  int iEscape;
  int cjInput;
  PVOID pvInData;
};
static_assert(offsetof(DOCEVENT_ESCAPE, pvInData) == 8 && sizeof(DOCEVENT_ESCAPE) == 16);
using PFN_DrvDocumentEvent = int (*)(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                     PVOID pvOut);
