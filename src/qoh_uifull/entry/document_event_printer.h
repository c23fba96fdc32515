#pragma once
// What the document events ask of the printer and of the application's DOCINFOW: whether the job needs
// job information, whether it goes to a file, its document name, the printer's name and driver folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "gdi/wingdi.h"

// The server model: its printers take job information through a print server.
inline constexpr std::int32_t kServerModelCode = 12;
// The name of a document that came without one.
inline constexpr char16_t kUnnamedDocument[] = u"DocumentToPrint";
// Longest printer name and driver folder the hand-off program is given.
inline constexpr std::size_t kPrinterTextMax = 299;

// kJobInfoNone, kJobInfoFromProgram or kJobInfoInDevMode (entry/job_answer_items.h). The server model asks
// the accounting DLL's "IsAccountingEnabled" with the print server's name (a module that cannot be loaded
// is reported with the language index); other models answer from the description loaded for the model
// code: "JobInfInDM", else the accounting state.
int IsJobInfoRequired(HANDLE printer, int serverModel, int modelCode, int languageIndex);

// 1 when the job goes to a file (the port "FILE:", or an output name of the application other than the
// port that looks like a file path), 0 when not, -1 when the printer's information cannot be read.
// `docInfo` points to the application's DOCINFOW pointer; either may be null.
int IsJobPrintedToFile(HANDLE printer, const DOCINFOW* const* docInfo);

// The application's document name without line breaks, cut to kJobDocumentNameMax characters;
// kUnnamedDocument when there is none.
std::u16string GetDocumentName(const DOCINFOW* const* docInfo);

// The printer's name (PRINTER_INFO_2); 0 when it cannot be read or is longer than kPrinterTextMax.
int ReadPrinterName(HANDLE printer, std::u16string& name);
// The folder of the printer driver's file, without its closing backslash; 0 when the driver cannot be
// read or the folder is longer than kPrinterTextMax.
int ReadDriverDirectory(HANDLE printer, std::u16string& directory);
