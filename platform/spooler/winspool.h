/*
 * Declares the spooler calls together with the access masks, the level records they exchange, and
 * their flag, status and control constants. Callers hand the spooler a raw byte buffer and read
 * records back by casting it. For that reason every record is pinned to its x64 offsets by
 * static_asserts. A Get or Enum call is sized in two steps, as the test support's fetch does.
 * First a call with no buffer fails with ERROR_INSUFFICIENT_BUFFER and reports the bytes needed.
 * Then a call with exactly that many bytes succeeds.
 */
#pragma once
// The print spooler calls: printers, printer data, drivers, ports, jobs and forms, with the Windows x64 record
// layouts. Strings handed back are packed into the caller's buffer behind the records.

#include <cstddef>

#include "base/devmode.h"
#include "base/winerror.h"
#include "base/wintypes.h"

using PSECURITY_DESCRIPTOR = PVOID;
using ACCESS_MASK = DWORD;
using LPHANDLE = HANDLE*;

// ---- Access rights ---------------------------------------------------------------------------------
#define SERVER_ACCESS_ADMINISTER 0x00000001u
// Each right is a distinct bit, so the composite masks below are ORs of these with the standard
// rights from wintypes.
#define SERVER_ACCESS_ENUMERATE 0x00000002u
#define PRINTER_ACCESS_ADMINISTER 0x00000004u
#define PRINTER_ACCESS_USE 0x00000008u
#define JOB_ACCESS_ADMINISTER 0x00000010u
#define JOB_ACCESS_READ 0x00000020u
#define PRINTER_ACCESS_MANAGE_LIMITED 0x00000040u
#define SERVER_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE)
#define SERVER_READ (STANDARD_RIGHTS_READ | SERVER_ACCESS_ENUMERATE)
// PRINTER_ALL_ACCESS is what open_printer in the test support requests by default; it adds
// administer and use to the required standard rights, while READ, WRITE and EXECUTE each pair a
// single standard right with use.
#define PRINTER_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE)
#define PRINTER_READ (STANDARD_RIGHTS_READ | PRINTER_ACCESS_USE)
#define PRINTER_WRITE (STANDARD_RIGHTS_WRITE | PRINTER_ACCESS_USE)
#define PRINTER_EXECUTE (STANDARD_RIGHTS_EXECUTE | PRINTER_ACCESS_USE)

// ---- Printers --------------------------------------------------------------------------------------
struct PRINTER_INFO_1W {
  // Flags is a 4-byte DWORD ahead of the pointers, so pDescription starts at 8 after four padding
  // bytes.
  DWORD Flags;
  LPWSTR pDescription;
  LPWSTR pName;
  LPWSTR pComment;
};
static_assert(offsetof(PRINTER_INFO_1W, pDescription) == 8 && offsetof(PRINTER_INFO_1W, pName) == 16);
static_assert(offsetof(PRINTER_INFO_1W, pComment) == 24 && sizeof(PRINTER_INFO_1W) == 32);

// add_printer in the test support passes this to AddPrinterW at level 2, filling name, port,
// driver, comment, location, devmode and Attributes and leaving every other field zero from
// value-initialisation.
struct PRINTER_INFO_2W {
  // Thirteen pointers fill offsets 0 to 103 and eight DWORDs run from 104 to 135, so the record is
  // 136 bytes with no padding anywhere.
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  LPDEVMODEW pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};
static_assert(offsetof(PRINTER_INFO_2W, pPrinterName) == 8 && offsetof(PRINTER_INFO_2W, pShareName) == 16);
static_assert(offsetof(PRINTER_INFO_2W, pPortName) == 24 && offsetof(PRINTER_INFO_2W, pDriverName) == 32);
static_assert(offsetof(PRINTER_INFO_2W, pComment) == 40 && offsetof(PRINTER_INFO_2W, pLocation) == 48);
static_assert(offsetof(PRINTER_INFO_2W, pDevMode) == 56 && offsetof(PRINTER_INFO_2W, pSepFile) == 64);
static_assert(offsetof(PRINTER_INFO_2W, pPrintProcessor) == 72 && offsetof(PRINTER_INFO_2W, pDatatype) == 80);
static_assert(offsetof(PRINTER_INFO_2W, pParameters) == 88);
static_assert(offsetof(PRINTER_INFO_2W, pSecurityDescriptor) == 96);
static_assert(offsetof(PRINTER_INFO_2W, Attributes) == 104 && offsetof(PRINTER_INFO_2W, Priority) == 108);
static_assert(offsetof(PRINTER_INFO_2W, DefaultPriority) == 112 && offsetof(PRINTER_INFO_2W, StartTime) == 116);
static_assert(offsetof(PRINTER_INFO_2W, UntilTime) == 120 && offsetof(PRINTER_INFO_2W, Status) == 124);
static_assert(offsetof(PRINTER_INFO_2W, cJobs) == 128 && offsetof(PRINTER_INFO_2W, AveragePPM) == 132);
static_assert(sizeof(PRINTER_INFO_2W) == 136);

struct PRINTER_INFO_4W {
  LPWSTR pPrinterName;
  LPWSTR pServerName;
  // Attributes at 16 is followed by four bytes of tail padding, so the size is 24 and arrays of
  // these keep 8-byte steps.
  DWORD Attributes;
};
static_assert(offsetof(PRINTER_INFO_4W, pServerName) == 8 && offsetof(PRINTER_INFO_4W, Attributes) == 16);
static_assert(sizeof(PRINTER_INFO_4W) == 24);

// Global default DEVMODE.
struct PRINTER_INFO_8W {
  LPDEVMODEW pDevMode;
};
static_assert(sizeof(PRINTER_INFO_8W) == 8);

// Per-user default DEVMODE.
struct PRINTER_INFO_9W {
  LPDEVMODEW pDevMode;
};
static_assert(sizeof(PRINTER_INFO_9W) == 8);

// open_printer in the test support fills this with a null datatype, a null devmode and the access
// mask; DesiredAccess at 16 is padded out to a 24-byte record.
struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  LPDEVMODEW pDevMode;
  ACCESS_MASK DesiredAccess;
};
static_assert(offsetof(PRINTER_DEFAULTSW, pDevMode) == 8 && offsetof(PRINTER_DEFAULTSW, DesiredAccess) == 16);
static_assert(sizeof(PRINTER_DEFAULTSW) == 24);

using PPRINTER_INFO_1W = PRINTER_INFO_1W*;
using LPPRINTER_INFO_1W = PRINTER_INFO_1W*;
using PPRINTER_INFO_2W = PRINTER_INFO_2W*;
using LPPRINTER_INFO_2W = PRINTER_INFO_2W*;
using PPRINTER_INFO_4W = PRINTER_INFO_4W*;
using LPPRINTER_INFO_4W = PRINTER_INFO_4W*;
using PPRINTER_INFO_8W = PRINTER_INFO_8W*;
using PPRINTER_INFO_9W = PRINTER_INFO_9W*;
using PPRINTER_DEFAULTSW = PRINTER_DEFAULTSW*;
using LPPRINTER_DEFAULTSW = PRINTER_DEFAULTSW*;

// Enum flags are bits for EnumPrintersW's Flags; CONNECTIONS and FAVORITE share the value 4, so
// they name the same request.
#define PRINTER_ENUM_DEFAULT 0x00000001u
#define PRINTER_ENUM_LOCAL 0x00000002u
#define PRINTER_ENUM_CONNECTIONS 0x00000004u
#define PRINTER_ENUM_FAVORITE 0x00000004u
#define PRINTER_ENUM_NAME 0x00000008u
#define PRINTER_ENUM_REMOTE 0x00000010u
#define PRINTER_ENUM_SHARED 0x00000020u
#define PRINTER_ENUM_NETWORK 0x00000040u
#define PRINTER_ENUM_ICON8 0x00800000u

// Attribute bits combine in the Attributes field of PRINTER_INFO_2W and PRINTER_INFO_4W;
// add_printer in the test support sets QUEUED alone.
#define PRINTER_ATTRIBUTE_QUEUED 0x00000001u
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002u
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004u
#define PRINTER_ATTRIBUTE_SHARED 0x00000008u
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010u
#define PRINTER_ATTRIBUTE_HIDDEN 0x00000020u
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040u
#define PRINTER_ATTRIBUTE_ENABLE_DEVQ 0x00000080u
#define PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS 0x00000100u
#define PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST 0x00000200u
#define PRINTER_ATTRIBUTE_WORK_OFFLINE 0x00000400u
#define PRINTER_ATTRIBUTE_ENABLE_BIDI 0x00000800u
#define PRINTER_ATTRIBUTE_RAW_ONLY 0x00001000u
#define PRINTER_ATTRIBUTE_PUBLISHED 0x00002000u

// Status bits combine in PRINTER_INFO_2W.Status.
#define PRINTER_STATUS_PAUSED 0x00000001u
#define PRINTER_STATUS_ERROR 0x00000002u
#define PRINTER_STATUS_PENDING_DELETION 0x00000004u

// Control codes are whole values for SetPrinterW's Command argument, not bits.
#define PRINTER_CONTROL_PAUSE 1
#define PRINTER_CONTROL_RESUME 2
#define PRINTER_CONTROL_PURGE 3
#define PRINTER_CONTROL_SET_STATUS 4

// ---- Drivers ---------------------------------------------------------------------------------------
struct DRIVER_INFO_1W {
  LPWSTR pName;
};
static_assert(sizeof(DRIVER_INFO_1W) == 8);

struct DRIVER_INFO_2W {
  // cVersion is a DWORD followed by four padding bytes, so every string pointer starts at 8;
  // levels 3 and 6 keep level 2's fields at the same offsets, which their own asserts on
  // pConfigFile at 40 confirm.
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
};
static_assert(offsetof(DRIVER_INFO_2W, pName) == 8 && offsetof(DRIVER_INFO_2W, pEnvironment) == 16);
static_assert(offsetof(DRIVER_INFO_2W, pDriverPath) == 24 && offsetof(DRIVER_INFO_2W, pDataFile) == 32);
static_assert(offsetof(DRIVER_INFO_2W, pConfigFile) == 40 && sizeof(DRIVER_INFO_2W) == 48);

// install_driver in the test support fills this level with cVersion 3 and passes it to
// AddPrinterDriverExW; driver_folder_file then looks for the copied files under
// spool/drivers/x64/3 in the machine root.
struct DRIVER_INFO_3W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;  // a list of NUL-terminated names ending with an empty one
  // For the dependent list, install_driver appends one extra NUL after "C:\staging\fixture.ini",
  // so that name's own terminator and the added one together end the list.
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
};
static_assert(offsetof(DRIVER_INFO_3W, pConfigFile) == 40 && offsetof(DRIVER_INFO_3W, pHelpFile) == 48);
static_assert(offsetof(DRIVER_INFO_3W, pDependentFiles) == 56 && offsetof(DRIVER_INFO_3W, pMonitorName) == 64);
static_assert(offsetof(DRIVER_INFO_3W, pDefaultDataType) == 72 && sizeof(DRIVER_INFO_3W) == 80);

struct DRIVER_INFO_6W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  LPWSTR pszzPreviousNames;
  // FILETIME is two DWORDs, so it follows the pointer at 80 at offset 88 without padding, and
  // dwlDriverVersion lands on the 8-aligned offset 96.
  FILETIME ftDriverDate;
  DWORDLONG dwlDriverVersion;
  LPWSTR pszMfgName;
  LPWSTR pszOEMUrl;
  LPWSTR pszHardwareID;
  LPWSTR pszProvider;
};
static_assert(offsetof(DRIVER_INFO_6W, pDefaultDataType) == 72);
static_assert(offsetof(DRIVER_INFO_6W, pszzPreviousNames) == 80 && offsetof(DRIVER_INFO_6W, ftDriverDate) == 88);
static_assert(offsetof(DRIVER_INFO_6W, dwlDriverVersion) == 96 && offsetof(DRIVER_INFO_6W, pszMfgName) == 104);
static_assert(offsetof(DRIVER_INFO_6W, pszOEMUrl) == 112 && offsetof(DRIVER_INFO_6W, pszHardwareID) == 120);
static_assert(offsetof(DRIVER_INFO_6W, pszProvider) == 128 && sizeof(DRIVER_INFO_6W) == 136);

using PDRIVER_INFO_1W = DRIVER_INFO_1W*;
using PDRIVER_INFO_2W = DRIVER_INFO_2W*;
using LPDRIVER_INFO_2W = DRIVER_INFO_2W*;
using PDRIVER_INFO_3W = DRIVER_INFO_3W*;
using LPDRIVER_INFO_3W = DRIVER_INFO_3W*;
using PDRIVER_INFO_6W = DRIVER_INFO_6W*;
using LPDRIVER_INFO_6W = DRIVER_INFO_6W*;

// APD values are bits for AddPrinterDriverExW's dwFileCopyFlags; install_driver defaults to
// COPY_NEW_FILES combined with COPY_FROM_DIRECTORY.
#define APD_STRICT_UPGRADE 0x00000001u
#define APD_STRICT_DOWNGRADE 0x00000002u
#define APD_COPY_ALL_FILES 0x00000004u
#define APD_COPY_NEW_FILES 0x00000008u
#define APD_COPY_FROM_DIRECTORY 0x00000010u

// DPD values are bits for the dwDeleteFlag argument of DeletePrinterDriverExW.
#define DPD_DELETE_UNUSED_FILES 0x00000001u
#define DPD_DELETE_SPECIFIC_VERSION 0x00000002u
#define DPD_DELETE_ALL_FILES 0x00000004u

// ---- Jobs ------------------------------------------------------------------------------------------
struct DOC_INFO_1W {
  // StartDocPrinterW takes this record at level 1 and answers with a DWORD job id, zero on
  // failure.
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
};
static_assert(offsetof(DOC_INFO_1W, pOutputFile) == 8 && offsetof(DOC_INFO_1W, pDatatype) == 16);
static_assert(sizeof(DOC_INFO_1W) == 24);

struct JOB_INFO_1W {
  // JobId is a DWORD ahead of the pointers, so pPrinterName is at 8 after padding.
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pDatatype;
  LPWSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  // SYSTEMTIME is eight WORDs with 2-byte alignment, so it starts at 76 right after PagesPrinted
  // and ends at 92; the size rounds up to 96. job_statuses in the test support relies on this
  // stride when it indexes the returned buffer as an array.
  SYSTEMTIME Submitted;
};
static_assert(offsetof(JOB_INFO_1W, pPrinterName) == 8 && offsetof(JOB_INFO_1W, pMachineName) == 16);
static_assert(offsetof(JOB_INFO_1W, pUserName) == 24 && offsetof(JOB_INFO_1W, pDocument) == 32);
static_assert(offsetof(JOB_INFO_1W, pDatatype) == 40 && offsetof(JOB_INFO_1W, pStatus) == 48);
static_assert(offsetof(JOB_INFO_1W, Status) == 56 && offsetof(JOB_INFO_1W, Priority) == 60);
static_assert(offsetof(JOB_INFO_1W, Position) == 64 && offsetof(JOB_INFO_1W, TotalPages) == 68);
static_assert(offsetof(JOB_INFO_1W, PagesPrinted) == 72 && offsetof(JOB_INFO_1W, Submitted) == 76);
static_assert(sizeof(JOB_INFO_1W) == 96);

struct JOB_INFO_2W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pNotifyName;
  LPWSTR pDatatype;
  LPWSTR pPrintProcessor;
  LPWSTR pParameters;
  LPWSTR pDriverName;
  LPDEVMODEW pDevMode;
  LPWSTR pStatus;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;
  // Submitted spans 132 to 147, Time and PagesPrinted take 148 to 155, and four bytes of tail
  // padding bring the size to 160.
  SYSTEMTIME Submitted;
  DWORD Time;
  DWORD PagesPrinted;
};
static_assert(offsetof(JOB_INFO_2W, pPrinterName) == 8 && offsetof(JOB_INFO_2W, pMachineName) == 16);
static_assert(offsetof(JOB_INFO_2W, pUserName) == 24 && offsetof(JOB_INFO_2W, pDocument) == 32);
static_assert(offsetof(JOB_INFO_2W, pNotifyName) == 40 && offsetof(JOB_INFO_2W, pDatatype) == 48);
static_assert(offsetof(JOB_INFO_2W, pPrintProcessor) == 56 && offsetof(JOB_INFO_2W, pParameters) == 64);
static_assert(offsetof(JOB_INFO_2W, pDriverName) == 72 && offsetof(JOB_INFO_2W, pDevMode) == 80);
static_assert(offsetof(JOB_INFO_2W, pStatus) == 88 && offsetof(JOB_INFO_2W, pSecurityDescriptor) == 96);
static_assert(offsetof(JOB_INFO_2W, Status) == 104 && offsetof(JOB_INFO_2W, Priority) == 108);
static_assert(offsetof(JOB_INFO_2W, Position) == 112 && offsetof(JOB_INFO_2W, StartTime) == 116);
static_assert(offsetof(JOB_INFO_2W, UntilTime) == 120 && offsetof(JOB_INFO_2W, TotalPages) == 124);
static_assert(offsetof(JOB_INFO_2W, Size) == 128 && offsetof(JOB_INFO_2W, Submitted) == 132);
static_assert(offsetof(JOB_INFO_2W, Time) == 148 && offsetof(JOB_INFO_2W, PagesPrinted) == 152);
static_assert(sizeof(JOB_INFO_2W) == 160);

using PDOC_INFO_1W = DOC_INFO_1W*;
using LPDOC_INFO_1W = DOC_INFO_1W*;
using PJOB_INFO_1W = JOB_INFO_1W*;
using LPJOB_INFO_1W = JOB_INFO_1W*;
using PJOB_INFO_2W = JOB_INFO_2W*;
using LPJOB_INFO_2W = JOB_INFO_2W*;

// Job control codes are whole values for SetJobW's Command argument, not bits.
#define JOB_CONTROL_PAUSE 1
#define JOB_CONTROL_RESUME 2
#define JOB_CONTROL_CANCEL 3
#define JOB_CONTROL_RESTART 4
#define JOB_CONTROL_DELETE 5
#define JOB_CONTROL_SENT_TO_PRINTER 6
#define JOB_CONTROL_LAST_PAGE_EJECTED 7

// Status bits combine in the Status field of JOB_INFO_1W and JOB_INFO_2W; job_statuses in the test
// support returns one such word per job, unchanged.
#define JOB_STATUS_PAUSED 0x00000001u
#define JOB_STATUS_ERROR 0x00000002u
#define JOB_STATUS_DELETING 0x00000004u
#define JOB_STATUS_SPOOLING 0x00000008u
#define JOB_STATUS_PRINTING 0x00000010u
#define JOB_STATUS_OFFLINE 0x00000020u
#define JOB_STATUS_PAPEROUT 0x00000040u
#define JOB_STATUS_PRINTED 0x00000080u
#define JOB_STATUS_DELETED 0x00000100u
#define JOB_STATUS_BLOCKED_DEVQ 0x00000200u
#define JOB_STATUS_USER_INTERVENTION 0x00000400u
#define JOB_STATUS_RESTART 0x00000800u
#define JOB_STATUS_COMPLETE 0x00001000u

// Valid priorities run from MIN_PRIORITY to MAX_PRIORITY; DEF_PRIORITY equals the minimum, and
// NO_PRIORITY lies outside the range.
#define NO_PRIORITY 0
#define MAX_PRIORITY 99
#define MIN_PRIORITY 1
#define DEF_PRIORITY 1
#define JOB_POSITION_UNSPECIFIED 0

// ---- Forms -----------------------------------------------------------------------------------------
struct FORM_INFO_1W {
  // Flags is padded so that pName sits at 8; SIZEL (two LONGs) at 16 and RECTL (four LONGs) at 24
  // end the record at 40. For example, A4 at 210 by 297 mm is stored as 210000 by 297000.
  DWORD Flags;
  LPWSTR pName;
  SIZEL Size;           // thousandths of a millimetre
  RECTL ImageableArea;  // thousandths of a millimetre
};
static_assert(offsetof(FORM_INFO_1W, pName) == 8 && offsetof(FORM_INFO_1W, Size) == 16);
static_assert(offsetof(FORM_INFO_1W, ImageableArea) == 24 && sizeof(FORM_INFO_1W) == 40);
using PFORM_INFO_1W = FORM_INFO_1W*;
using LPFORM_INFO_1W = FORM_INFO_1W*;

// FORM_USER is zero, so a test like Flags & FORM_USER is always false; compare Flags for equality
// instead.
#define FORM_USER 0x00000000u
#define FORM_BUILTIN 0x00000001u
#define FORM_PRINTER 0x00000002u

// ---- Ports and port monitors -----------------------------------------------------------------------
struct MONITOR_INFO_2W {
  // Three pointers with no padding make 24 bytes.
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDLLName;
};
static_assert(offsetof(MONITOR_INFO_2W, pEnvironment) == 8 && offsetof(MONITOR_INFO_2W, pDLLName) == 16);
static_assert(sizeof(MONITOR_INFO_2W) == 24);
using PMONITOR_INFO_2W = MONITOR_INFO_2W*;

struct PORT_INFO_2W {
  LPWSTR pPortName;
  LPWSTR pMonitorName;
  LPWSTR pDescription;
  // fPortType takes the PORT_TYPE bits below; with Reserved it fills 24 to 31, so the record is 32
  // bytes with no tail padding.
  DWORD fPortType;
  DWORD Reserved;
};
static_assert(offsetof(PORT_INFO_2W, pMonitorName) == 8 && offsetof(PORT_INFO_2W, pDescription) == 16);
static_assert(offsetof(PORT_INFO_2W, fPortType) == 24 && offsetof(PORT_INFO_2W, Reserved) == 28);
static_assert(sizeof(PORT_INFO_2W) == 32);
using PPORT_INFO_2W = PORT_INFO_2W*;

#define PORT_TYPE_WRITE 0x0001u
#define PORT_TYPE_READ 0x0002u
#define PORT_TYPE_REDIRECTED 0x0004u
#define PORT_TYPE_NET_ATTACHED 0x0008u

// ---- Calls -----------------------------------------------------------------------------------------
WINBASEAPI BOOL WINAPI OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault);
WINBASEAPI BOOL WINAPI ClosePrinter(HANDLE hPrinter);
// AddPrinterW answers with a handle to the new printer, or null on failure; the caller closes it.
WINBASEAPI HANDLE WINAPI AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter);
WINBASEAPI BOOL WINAPI DeletePrinter(HANDLE hPrinter);
// GetPrinterW follows the two-step sizing; get_printer in the test support runs it through fetch,
// which expects the second call to report the same byte count as the first.
WINBASEAPI BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
WINBASEAPI BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command);
WINBASEAPI BOOL WINAPI EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                     LPDWORD pcbNeeded, LPDWORD pcReturned);
// GetDefaultPrinterW counts in characters through pcchBuffer, unlike the byte counts cbBuf and
// pcbNeeded of the other calls.
WINBASEAPI BOOL WINAPI GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer);
WINBASEAPI BOOL WINAPI SetDefaultPrinterW(LPCWSTR pszPrinter);

// The printer data calls return the error code itself as a DWORD, ERROR_SUCCESS on success,
// instead of a BOOL with the code left for GetLastError.
WINBASEAPI DWORD WINAPI GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                                        LPDWORD pcbNeeded);
WINBASEAPI DWORD WINAPI SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData);
WINBASEAPI DWORD WINAPI DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName);
// The Ex variants name a key as well as a value, so values of the same name under different keys
// stay apart.
WINBASEAPI DWORD WINAPI GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType,
                                          LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded);
WINBASEAPI DWORD WINAPI SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type,
                                          LPBYTE pData, DWORD cbData);
WINBASEAPI DWORD WINAPI DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName);

WINBASEAPI BOOL WINAPI AddPrinterDriverW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo);
// AddPrinterDriverExW adds dwFileCopyFlags, which takes the APD bits; install_driver asserts that
// it returns TRUE.
WINBASEAPI BOOL WINAPI AddPrinterDriverExW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo, DWORD dwFileCopyFlags);
WINBASEAPI BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                         DWORD cbBuf, LPDWORD pcbNeeded);
WINBASEAPI BOOL WINAPI EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                           DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);
WINBASEAPI BOOL WINAPI DeletePrinterDriverW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName);
WINBASEAPI BOOL WINAPI DeletePrinterDriverExW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD dwDeleteFlag,
                                              DWORD dwVersionFlag);
WINBASEAPI BOOL WINAPI GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level,
                                                  LPBYTE pDriverDirectory, DWORD cbBuf, LPDWORD pcbNeeded);

// A document runs as StartDocPrinterW, then StartPagePrinter, WritePrinter and EndPagePrinter per
// page, then EndDocPrinter on the same handle; AbortPrinter ends the document in place of
// EndDocPrinter.
WINBASEAPI DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo);
WINBASEAPI BOOL WINAPI StartPagePrinter(HANDLE hPrinter);
WINBASEAPI BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
WINBASEAPI BOOL WINAPI EndPagePrinter(HANDLE hPrinter);
WINBASEAPI BOOL WINAPI EndDocPrinter(HANDLE hPrinter);
WINBASEAPI BOOL WINAPI AbortPrinter(HANDLE hPrinter);
WINBASEAPI BOOL WINAPI GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded);
WINBASEAPI BOOL WINAPI SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command);
// EnumJobsW takes a zero-based first job and a maximum count; pcReturned gives the number of
// records written, which bounds the loop in job_statuses.
WINBASEAPI BOOL WINAPI EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                                 LPDWORD pcbNeeded, LPDWORD pcReturned);

// EnumFormsW sizes its buffer in two steps like the other Enum calls, with pcReturned counting
// FORM_INFO_1W records.
WINBASEAPI BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded,
                                  LPDWORD pcReturned);
WINBASEAPI BOOL WINAPI GetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf,
                                LPDWORD pcbNeeded);
WINBASEAPI BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm);
WINBASEAPI BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPWSTR pFormName);

WINBASEAPI BOOL WINAPI EnumMonitorsW(LPWSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                                     LPDWORD pcReturned);
// EnumPortsW and EnumMonitorsW share the two-step sizing, with pcReturned counting the records
// written.
WINBASEAPI BOOL WINAPI EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                                  LPDWORD pcReturned);
// Hands a command to the port monitor behind a handle opened on ",XcvMonitor <monitor>" or
// ",XcvPort <port>": TRUE when the monitor received it, with the monitor's answer in *pdwStatus.
WINBASEAPI BOOL WINAPI XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE pOutputData,
                                DWORD cbOutputData, PDWORD pcbOutputNeeded, PDWORD pdwStatus);

// Answers through the printer driver's DrvDeviceCapabilities; -1 when the printer or the driver cannot answer.
WINBASEAPI INT WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                          const DEVMODEW* pDevMode);
