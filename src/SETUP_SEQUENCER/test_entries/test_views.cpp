// The developer test entries of the sequencer library: its windows without an installation.

#include <cstdint>
#include <memory>

#include "base/winapi.h"
#include "printer_list/printer_properties.h"
#include "regional_settings/regional_settings_test_entry.h"
#include "test_entries/sample_dialogs.h"
#include "test_entries/test_context.h"
#include "test_entries/wizard_scenarios.h"
#include "ui/afxwin.h"

namespace {

constexpr std::int32_t kNoDecision = 35;
constexpr std::int32_t kFirstErrorCode = 1;
constexpr std::int32_t kLastErrorCode = 35;
// The driver's user-interface library where the spooler keeps the 32-bit drivers.
constexpr char16_t kDriverUiLibrary[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\Jivfykmui.dll";

}  // namespace

// The exports live in a namespace of their own: the regional settings part has a plain function of the same
// name, which a declaration with C linkage must not meet in one namespace.
namespace velnor_exports {

// Kind 0: wizard `scenario` (answers its last state code); 1: the error dialogs 1 to 35; 2: the error dialog of
// `errorCode`; 3: the custom port dialog; 4: the printer properties of `printerName`. Every kind shows its windows
// in `language` and, but 0, answers 0.
DLLEXPORT int WINAPI TestViews(std::int32_t kind, std::int32_t scenario, std::int32_t language, std::int32_t errorCode,
                               const WCHAR* printerName) {
  // The templates, texts and bitmaps are this library's, whichever module calls.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  switch (kind) {
    case 0: {
      const std::unique_ptr<CSetupContext> context = BuildTestContext();
      return context ? RunWizardScenario(*context, scenario, language) : kNoDecision;
    }
    case 1:
      for (std::int32_t code = kFirstErrorCode; code <= kLastErrorCode; ++code) ShowSampleErrorDialog(code, language);
      return 0;
    case 2:
      ShowSampleErrorDialog(errorCode, language);
      return 0;
    case 3:
      ShowSampleCustomPortDialog(language);
      return 0;
    case 4: {
      // The driver's dialog runs in a machine whose setup state the test context has read, as in a session.
      const std::unique_ptr<CSetupContext> context = BuildTestContext();
      if (printerName) ShowDriverPrinterProperties(printerName, language, nullptr, kDriverUiLibrary);
      return 0;
    }
    default:
      return 0;
  }
}

// The regional settings dialog of a dummy printer in `language`, with the families shown per `showFamilies`.
DLLEXPORT void WINAPI TestRegionalSettingsDialog(std::int32_t language, std::int32_t showFamilies) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  ::TestRegionalSettingsDialog(language, showFamilies);
}

}  // namespace velnor_exports
