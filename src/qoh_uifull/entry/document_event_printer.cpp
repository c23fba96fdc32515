#include "entry/document_event_printer.h"

#include <string_view>

#include "base/memory.h"
#include "base/modules.h"
#include "entry/accounting_module.h"
#include "entry/driver_info3.h"
#include "entry/job_answer_items.h"
#include "entry/job_handoff_mapping.h"
#include "entry/language_dll.h"
#include "entry/loaded_description.h"
#include "entry/module_paths.h"
#include "entry/printer_helpers.h"
#include "settings/registry_operations.h"
#include "settings/ui_definition.h"

namespace {

constexpr std::size_t kServerNameChars = 300;
constexpr std::u16string_view kFilePort = u"FILE:";

// A printer's PRINTER_INFO_2, freed with its holder.
class PrinterInfo2 {
 public:
  explicit PrinterInfo2(HANDLE printer) { GetPrinterInfo2(printer, &info_); }
  ~PrinterInfo2() { LocalFree(info_); }
  PrinterInfo2(const PrinterInfo2&) = delete;
  PrinterInfo2& operator=(const PrinterInfo2&) = delete;
  const PRINTER_INFO_2W* get() const { return info_; }

 private:
  PRINTER_INFO_2W* info_ = nullptr;
};

std::u16string_view TextOrEmpty(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// A drive-letter path ("C:..." or "C\...") or one that starts with a backslash.
bool LooksLikeFilePath(std::u16string_view output) {
  if (output.front() == u'\\') return true;
  return output.find_first_of(u":\\") == 1;
}

int AskAccountingModule(HANDLE printer, int languageIndex) {
  CString path;
  GetDriverModulePath(path, kAccountingModule);
  HMODULE module = LoadLibraryW(path.GetString());
  if (!module) {
    ReportModuleError(nullptr, printer, languageIndex, path);
    return kJobInfoNone;
  }
  std::int32_t enabled = 0;
  if (const auto call = reinterpret_cast<PFN_IsAccountingEnabled>(GetProcAddress(module, "IsAccountingEnabled"))) {
    WCHAR server[kServerNameChars + 1] = {};
    CRegistryOperations(printer).GetServerName(server, sizeof server);
    call(printer, server, &enabled);
  }
  FreeLibrary(module);
  return enabled != 0 ? kJobInfoFromProgram : kJobInfoNone;
}

}  // namespace

int IsJobInfoRequired(HANDLE printer, int serverModel, int modelCode, int languageIndex) {
  if (serverModel) return AskAccountingModule(printer, languageIndex);
  LoadedDescription description;
  if (!description.get()) return kJobInfoNone;
  CUiDefinition(printer, description.get()).LoadForModel(languageIndex, modelCode, FALSE);
  if (description.get()->JobInfInDM != 0) return kJobInfoInDevMode;
  return description.get()->AcqAccountingEnabled == 1 ? kJobInfoFromProgram : kJobInfoNone;
}

int IsJobPrintedToFile(HANDLE printer, const DOCINFOW* const* docInfo) {
  const PrinterInfo2 info(printer);
  if (!info.get()) return -1;
  const std::u16string_view port = TextOrEmpty(info.get()->pPortName);
  if (port == kFilePort) return 1;
  const DOCINFOW* document = docInfo ? *docInfo : nullptr;
  const std::u16string_view output = document ? TextOrEmpty(document->lpszOutput) : std::u16string_view();
  if (!output.empty() && output != port && LooksLikeFilePath(output)) return 1;
  return 0;
}

std::u16string GetDocumentName(const DOCINFOW* const* docInfo) {
  const DOCINFOW* document = docInfo ? *docInfo : nullptr;
  std::u16string name;
  // A line break would let the name pose as a line of the hand-off block.
  for (const char16_t unit : document ? TextOrEmpty(document->lpszDocName) : std::u16string_view()) {
    if (unit != u'\r' && unit != u'\n') name += unit;
  }
  if (name.empty()) return kUnnamedDocument;
  return name.substr(0, kJobDocumentNameMax);
}

int ReadPrinterName(HANDLE printer, std::u16string& name) {
  const PrinterInfo2 info(printer);
  if (!info.get() || !info.get()->pPrinterName) return 0;
  const std::u16string_view text = info.get()->pPrinterName;
  if (text.size() > kPrinterTextMax) return 0;
  name = text;
  return 1;
}

int ReadDriverDirectory(HANDLE printer, std::u16string& directory) {
  DRIVER_INFO_3W* driver = GetPrinterDriverInfo3(printer);
  if (!driver) return 0;
  const std::u16string_view path = TextOrEmpty(driver->pDriverPath);
  const std::size_t slash = path.rfind(u'\\');
  const bool fits = slash != std::u16string_view::npos && slash <= kPrinterTextMax;
  if (fits) directory = path.substr(0, slash);
  LocalFree(driver);
  return fits ? 1 : 0;
}
