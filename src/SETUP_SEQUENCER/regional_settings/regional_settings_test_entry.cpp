/*
 * Shows the regional settings dialog modally for a dummy printer name and host on model 3, with
 * empty folder and library, its texts in the given language, passing whether showFamilies is
 * nonzero.
 */
#include "regional_settings/regional_settings_test_entry.h"

#include "regional_settings/regional_settings_dialog.h"

namespace {

constexpr char16_t kDummyPrinter[] = u"DummyPrinterName";
constexpr char16_t kDummyHost[] = u"dummyhost";
constexpr std::int32_t kModelWithMediaPage = 3;

}  // namespace

void TestRegionalSettingsDialog(std::int32_t language, std::int32_t showFamilies) {
  // The sequencer's own template, texts and bitmaps, whichever module calls.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CTranslator translator;
  translator.SelectLanguage(language, AfxGetResourceHandle());
  CRegionalSettingsDialog dialog(nullptr, translator, kDummyPrinter, u"", u"", kDummyHost, kModelWithMediaPage,
                                 showFamilies != 0);
  dialog.DoModal();
}
