// The validation's description cache: kept while nothing it comes from changed, and loaded again at the
// very next call after a change by another process (printer data, the definition file); the printer's
// DEVMODE, which every validation reads, is seen at once as well.

#include "settings/validation_description_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/strings.h"
#include "registry/registry.h"
#include "settings/plot_devmode.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "settings/ui_definition.h"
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
  std::u16string text = definition_test::FixtureText("colour_model.def");
  const std::size_t at = text.find(u"<FWMax>1067</FWMax>");
  ASSERT_NE(at, std::u16string::npos);
  text.replace(at, 19, u"<FWMax>20670</FWMax>");
  std::string ansi(text.size(), '\0');
  ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(),
                                static_cast<int>(ansi.size()), nullptr, nullptr),
            0);
  const std::vector<char> scrambled = definition_test::Scrambled(ansi);
  const std::filesystem::path replacement = root() / "replacement.def";
  std::ofstream(replacement, std::ios::binary).write(scrambled.data(), static_cast<std::streamsize>(scrambled.size()));

  ASSERT_EQ(RunPeer({"definition", replacement.string()}), 0);
  EXPECT_EQ(Cached()->FWMax, 20670);
  EXPECT_EQ(loads_, 2);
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
