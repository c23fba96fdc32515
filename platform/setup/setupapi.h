#pragma once
// The Setup API calls the installer uses: reading INF files (INF_STYLE_WIN4 only), publishing a driver
// package's INF with its catalogs into the Windows folder's "INF" folder and removing it again.
// LoadLibraryW of "<windows folder>\system32\setupapi.dll" (or "setupapi.dll") reaches these entries too.
//
// INF text: sections "[name]"; ";" starts a comment outside quotes; a final "\" continues the line; "key =
// field, field, ..." or, without "=", a list of fields (a single field is then its own key). Fields are trimmed;
// quotes are stripped and a doubled quote inside quotes is one quote; "%name%" is the value of "name" in the
// [Strings] section and "%%" is "%". Section names, keys and string names ignore case. A malformed file does not
// open: the last error is one of the INF parsing errors below and *ErrorLine names its line (1-based); a key,
// field or line text longer than MAX_INF_STRING_LENGTH allows is ERROR_GENERAL_SYNTAX. A file whose substituted
// text would outgrow the bound of inf_document.h, or that meets exhausted memory, fails with
// ERROR_NOT_ENOUGH_MEMORY.

#include "base/winerror.h"
#include "base/wintypes.h"

using HINF = PVOID;

// Where a line lies; filled by the find calls and read by the get calls.
struct INFCONTEXT {
  PVOID Inf;
  PVOID CurrentInf;
  UINT Section;
  UINT Line;
};
using PINFCONTEXT = INFCONTEXT*;

#define INF_STYLE_NONE 0x00000000
#define INF_STYLE_OLDNT 0x00000001
#define INF_STYLE_WIN4 0x00000002

#define SPOST_NONE 0
#define SPOST_PATH 1
#define SPOST_URL 2

#define SP_COPY_NOOVERWRITE 0x0000008

#define SUOI_FORCEDELETE 0x00000001

// The longest string field, its terminating zero included. After string substitution no key, field or line
// text of an open INF file is longer.
#define MAX_INF_STRING_LENGTH 4096

// Setup API result codes (customer bit and error severity set, as Windows defines them).
#define ERROR_EXPECTED_SECTION_NAME 0xE0000000L
#define ERROR_BAD_SECTION_NAME_LINE 0xE0000001L
#define ERROR_SECTION_NAME_TOO_LONG 0xE0000002L
#define ERROR_GENERAL_SYNTAX 0xE0000003L
#define ERROR_WRONG_INF_STYLE 0xE0000100L
#define ERROR_SECTION_NOT_FOUND 0xE0000101L
#define ERROR_LINE_NOT_FOUND 0xE0000102L
#define ERROR_CLASS_MISMATCH 0xE0000201L

// Opens an INF file; INVALID_HANDLE_VALUE on failure. A class, when given, must equal the [Version] "Class".
WINBASEAPI HINF WINAPI SetupOpenInfFileW(PCWSTR FileName, PCWSTR InfClass, DWORD InfStyle, UINT* ErrorLine);
WINBASEAPI VOID WINAPI SetupCloseInfFile(HINF InfHandle);

// The first line of the section with the key (null or empty: the section's first line).
WINBASEAPI BOOL WINAPI SetupFindFirstLineW(HINF InfHandle, PCWSTR Section, PCWSTR Key, PINFCONTEXT Context);
// The next line of the same section.
WINBASEAPI BOOL WINAPI SetupFindNextLine(const INFCONTEXT* ContextIn, PINFCONTEXT ContextOut);
// The line's fields after "=" joined by ","; the line of the context, else that of section and key. A null
// buffer asks the size (with the terminating zero) in *RequiredSize; a short one fails with
// ERROR_INSUFFICIENT_BUFFER.
WINBASEAPI BOOL WINAPI SetupGetLineTextW(const INFCONTEXT* Context, HINF InfHandle, PCWSTR Section, PCWSTR Key,
                                         PWSTR ReturnBuffer, DWORD ReturnBufferSize, PDWORD RequiredSize);
// Field 0 is the key (empty for a line without one), fields 1 and up are those after "=".
WINBASEAPI BOOL WINAPI SetupGetStringFieldW(const INFCONTEXT* Context, DWORD FieldIndex, PWSTR ReturnBuffer,
                                            DWORD ReturnBufferSize, PDWORD RequiredSize);

// Publishes the INF as "<windows folder>\INF\oemN.inf" (lowest free N) with its catalog files (every [Version]
// "CatalogFile..." entry, found beside the INF, published as "oemN.<catalog name>"). An INF published already
// with equal bytes and equal catalogs is not published again: it is answered (with SP_COPY_NOOVERWRITE the
// call fails with ERROR_FILE_EXISTS); either way the buffer names it. Administrators only.
WINBASEAPI BOOL WINAPI SetupCopyOEMInfW(PCWSTR SourceInfFileName, PCWSTR OEMSourceMediaLocation,
                                        DWORD OEMSourceMediaType, DWORD CopyStyle, PWSTR DestinationInfFileName,
                                        DWORD DestinationInfFileNameSize, PDWORD RequiredSize,
                                        PWSTR* DestinationInfFileNameComponent);
// Removes a published "oemN.inf" (a file name in the INF folder) and its catalogs. Administrators only.
WINBASEAPI BOOL WINAPI SetupUninstallOEMInfW(PCWSTR InfFileName, DWORD Flags, PVOID Reserved);
