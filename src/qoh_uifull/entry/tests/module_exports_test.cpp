// What jivfykmui.dll offers other modules: the entries they look up by name, nothing else.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/exported_symbols.h"
#include "testing/machine_root_fixture.h"

namespace {

// The set is compared whole, so adding an export without listing it fails the test, just as
// dropping one does.
TEST(ModuleExports, TheNamedEntriesOnly) {
  const std::set<std::string> expected = {
      "LoadLanguageDll", "TranslateString", "TranslateWin32Str", "GetHelpPath", "GetVersionAndProduct",
      "DrvDocumentEvent", "ReadAndDestroyAccountingInformationByJobId", "QohConvertDevMode",
      "QohConvertDevModeOut", "ValidDevModeWithoutConnect", "GetUIDefFile", "GetDefaultDevMode",
      "QohQueryColorProfile", "PrepareKavoString", "GetAccInfoReadyForTicket", "GetStampPPText",
      "GetAdditBackChannelDefinedValues", "GetBackChannelDefinedValues", "DrvPrtEvent", "DrvDriverEvent",
      "DrvSplDeviceCapsEx", "DrvUpgradePrinter", "DoPrinterConnection", "DrvDeviceCapabilitiesEx",
      "createRegionalSettingAPI", "GetDevModeValueForJobInfo", "GetMediaID", "GetFolderFromRegistry",
      "DefineTemplates", "GetEndUserName", "GetPrinterOptionsFromDefinition", "ShowRealPreferencies",
      "ReadFullDescription", "ShowPrinterProperties", "ModifyFinishers", "GetFinisherDescr",
      // The loader's entry and the platform's resources.
      "DllMain", "winplat_resources"};
  // Reads the built DLL from the output folder; as both sides are std::set, order does not matter
  // and a duplicate name collapses into one.
  EXPECT_EQ(winplat::testing::exported_symbols(winplat::testing::output_dir() / "jivfykmui.dll"), expected);
}

}  // namespace
