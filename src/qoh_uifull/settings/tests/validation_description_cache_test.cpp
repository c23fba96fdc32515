// The validation's description cache: kept while nothing it comes from changed, and loaded again at the
// very next call after a change by another process (printer data, the definition file); the printer's
// DEVMODE, which every validation reads, is seen at once as well. The kept definition that the standard
// page sizes are read from follows its file the same way; what one call keeps serves that call alone.

#include "settings/validation_description_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/strings.h"
#include "registry/registry.h"
#include "settings/call_reads.h"
#include "settings/definition_cache.h"
#include "settings/definition_file.h"
#include "settings/plot_devmode.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "settings/ui_definition.h"
#include "sheet/page_size_embedded.h"
#include "testing/peer_process.h"

namespace {

using devmode_test::ZeroedDevMode;

constexpr char kPrinterName[] = "Definition Plotter 1";

class ValidationDescriptionCacheTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    devmode_test::FixturePrinterTest::SetUp();
    printer_ = PrinterFor("colour_model.def");
  }
  void TearDown() override {
    ClearStoredDescriptionCache();
    ClearDefinitionFileCache();
    devmode_test::FixturePrinterTest::TearDown();
  }

  // The description as the validation loads it, counting the loads.
  SharedDescription Cached() {
    return CachedStoredDescription(printer_, u"Definition Plotter 1", [this](PrinterDescription* d) {
      ++loads_;
      CUiDefinition(printer_, d).LoadChecked(TRUE, TRUE);
    });
  }

  std::unique_ptr<DriverDevMode> Validate() {
    auto output = ZeroedDevMode();
    CPlotDevMode().ValidateSetPLOTDM(printer_, nullptr, output.get(), nullptr, FALSE);
    return output;
  }

  // The same machine root, another process.
  int RunPeer(const std::vector<std::string>& args) {
    std::vector<std::string> all{kPrinterName};
    all.insert(all.end(), args.begin(), args.end());
    return winplat::testing::finish_peer(
        winplat::testing::start_program(winplat::testing::test_bin_dir() / "settings_peer_change", all));
  }

  // The fixture's definition with one element's text replaced, put in place of the driver's data file by
  // another process.
  void ReplaceDefinitionInPeer(std::u16string_view element, std::u16string_view replacement) {
    std::u16string text = definition_test::FixtureText("colour_model.def");
    const std::size_t at = text.find(element);
    ASSERT_NE(at, std::u16string::npos);
    text.replace(at, element.size(), replacement);
    std::string ansi(text.size(), '\0');
    ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(),
                                  static_cast<int>(ansi.size()), nullptr, nullptr),
              0);
    const std::vector<char> scrambled = definition_test::Scrambled(ansi);
    const std::filesystem::path file = root() / "replacement.def";
    std::ofstream(file, std::ios::binary).write(scrambled.data(), static_cast<std::streamsize>(scrambled.size()));
    ASSERT_EQ(RunPeer({"definition", file.string()}), 0);
  }

  // The first of the standard page sizes the definition names, every series shown.
  std::u16string FirstStandardPageName() {
    constexpr std::int32_t kEverySeries[4] = {1, 1, 1, 1};
    std::u16string name;
    CPageSizeEmbedded(printer_, kEverySeries, 1, 1, 1).GetName(&name, 0);
    return name;
  }

  int loads_ = 0;
};

TEST_F(ValidationDescriptionCacheTest, KeptUntilTheStoreChangesInAnyProcess) {
  const SharedDescription first = Cached();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Cached(), first);
  EXPECT_EQ(loads_, 1);

  ASSERT_EQ(RunPeer({"data", "PeerMark", "1"}), 0);
  const SharedDescription afterPeer = Cached();
  EXPECT_NE(afterPeer, first);
  EXPECT_EQ(loads_, 2);

  // This process's own writes count as well.
  DWORD mark = 2;
  std::u16string name = u"OwnMark";
  ASSERT_EQ(SetPrinterDataW(printer_, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&mark), 4), ERROR_SUCCESS);
  EXPECT_NE(Cached(), afterPeer);
  EXPECT_EQ(loads_, 3);
}

TEST_F(ValidationDescriptionCacheTest, ADefinitionReplacedByAnotherProcessIsReadAtTheNextCall) {
  ASSERT_EQ(Cached()->FWMax, 1067);
  ReplaceDefinitionInPeer(u"<FWMax>1067</FWMax>", u"<FWMax>20670</FWMax>");
  EXPECT_EQ(Cached()->FWMax, 20670);
  EXPECT_EQ(loads_, 2);
}

TEST_F(ValidationDescriptionCacheTest, TheKeptDefinitionServesUntilAnotherProcessReplacesIt) {
  const SharedDefinition first = CachedDefinitionFile(printer_);
  ASSERT_NE(first, nullptr);
  std::u16string read;
  ASSERT_GT(ReadDefinitionFile(printer_, read), 0u);
  EXPECT_EQ(first->text(), read);
  EXPECT_EQ(CachedDefinitionFile(printer_), first);
  EXPECT_EQ(FirstStandardPageName(), u"Jiv A4 210x297 mm");

  ReplaceDefinitionInPeer(u"<PageName>4</PageName>", u"<PageName>19</PageName>");
  const SharedDefinition replaced = CachedDefinitionFile(printer_);
  ASSERT_NE(replaced, nullptr);
  EXPECT_NE(replaced, first);
  EXPECT_EQ(replaced->values().GetListIntValue(u"PageName", 0), 19);
  EXPECT_EQ(FirstStandardPageName(), u"Jiv B1 707x1000 mm");
}

TEST_F(ValidationDescriptionCacheTest, ThePrintersDevModeChangedByAnotherProcessIsSeenByTheNextValidation) {
  auto devMode = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer_, devMode.get(), FALSE, nullptr, 0);
  devMode->dmPublic.dmCopies = 3;
  PRINTER_INFO_8W info{&devMode->dmPublic};
  ASSERT_TRUE(SetPrinterW(printer_, 8, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
  ASSERT_EQ(Validate()->dmPublic.dmCopies, 3);
  ASSERT_EQ(RunPeer({"copies", "5"}), 0);
  EXPECT_EQ(Validate()->dmPublic.dmCopies, 5);
}

TEST_F(ValidationDescriptionCacheTest, PrinterDataEveryValidationReadsIsSeenAtOnceAfterAnotherProcessChangedIt) {
  ASSERT_EQ(Validate()->Iso, 1);  // no paper filter stored: every series is shown
  ASSERT_EQ(Validate()->Iso, 1);
  ASSERT_EQ(RunPeer({"data", "Filter", "0"}), 0);
  EXPECT_EQ(Validate()->Iso, 0);
}

// One call's reads are one snapshot of the store with the call's lookups kept: another process's
// changes made meanwhile are seen by the next call.
TEST_F(ValidationDescriptionCacheTest, ChangesOfAnotherProcessDuringACallAreSeenByTheNextCall) {
  ASSERT_EQ(Validate()->Iso, 1);
  ASSERT_EQ(FirstStandardPageName(), u"Jiv A4 210x297 mm");
  {
    const CallReads call;
    ASSERT_EQ(Validate()->Iso, 1);
    ASSERT_EQ(FirstStandardPageName(), u"Jiv A4 210x297 mm");
    ASSERT_EQ(RunPeer({"data", "Filter", "0"}), 0);
    ReplaceDefinitionInPeer(u"<PageName>4</PageName>", u"<PageName>19</PageName>");
    EXPECT_EQ(Validate()->Iso, 1);
    EXPECT_EQ(FirstStandardPageName(), u"Jiv A4 210x297 mm");
  }
  EXPECT_EQ(Validate()->Iso, 0);
  EXPECT_EQ(FirstStandardPageName(), u"Jiv B1 707x1000 mm");
}

// A write of the call itself ends its snapshot: the reads after it see the write and what another
// process committed before it.
TEST_F(ValidationDescriptionCacheTest, ACallSeesItsOwnWriteAndWhatWasCommittedBeforeIt) {
  const CallReads call;
  ASSERT_EQ(Validate()->Iso, 1);
  ASSERT_EQ(RunPeer({"data", "Filter", "0"}), 0);
  DWORD mark = 2;
  std::u16string name = u"OwnMark";
  ASSERT_EQ(SetPrinterDataW(printer_, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&mark), 4), ERROR_SUCCESS);
  EXPECT_EQ(Validate()->Iso, 0);
}

TEST_F(ValidationDescriptionCacheTest, ACachedDescriptionValidatesAsAFreshLoad) {
  auto input = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer_, input.get(), FALSE, nullptr, 0);
  input->dmPublic.dmCopies = 4;
  input->dmPublic.dmPaperSize = 2048 + 259;
  auto fresh = ZeroedDevMode();
  PageGeometry freshGeometry{};
  const DWORD freshMask = CPlotDevMode().ValidateSetPLOTDM(printer_, &input->dmPublic, fresh.get(), &freshGeometry, FALSE);
  auto cached = ZeroedDevMode();
  PageGeometry cachedGeometry{};
  const DWORD cachedMask =
      CPlotDevMode().ValidateSetPLOTDM(printer_, &input->dmPublic, cached.get(), &cachedGeometry, FALSE);
  EXPECT_EQ(cachedMask, freshMask);
  EXPECT_EQ(std::memcmp(cached.get(), fresh.get(), sizeof(DriverDevMode)), 0);
  EXPECT_EQ(std::memcmp(&cachedGeometry, &freshGeometry, sizeof(PageGeometry)), 0);
}

}  // namespace
