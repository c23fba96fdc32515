#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "settings/devmode_merge.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using devmode_test::FixtureDescription;
using devmode_test::ZeroedDevMode;

// The colour fixture names A4, A3 and A2 first among its page sizes.

struct MergeCase {
  const char* name;
  std::function<void(DriverDevMode&)> breakInput;
  DWORD rejected;
  std::function<void(const DriverDevMode& output, const PageGeometry& geometry)> check;
  // The printer's stored values and the description the case needs; the description is restored after it.
  std::function<void(CRegistryOperations& store, PrinterDescription& description)> prepare = nullptr;
};

// A stamp rule: the description's dynamic-stamp flag, the printer's stamp setting, the user's stored
// availability (none: never stored) and the caller's choice give the merged StampExist.
MergeCase StampCase(const char* name, std::int32_t dynamic, std::int32_t setting, std::optional<std::int32_t> available,
                    std::int32_t chosen, std::int32_t expected) {
  return {name,
          [chosen](DriverDevMode& d) {
            d.StampExist = chosen;
            d.Mirror = 1;  // a private part unlike the output's, so that the merge runs
          },
          0,
          [expected](const DriverDevMode& o, const PageGeometry&) {
            EXPECT_EQ(o.StampExist, expected);
            if (expected) {
              EXPECT_EQ(o.InkedArea, 1);
            }
          },
          [=](CRegistryOperations& store, PrinterDescription& description) {
            description.DynStampSup = dynamic;
            EXPECT_TRUE(store.DefinePrinterInReg());  // names the user's key of acquired values
            EXPECT_TRUE(store.WriteStampValue(0, setting));
            if (available) {
              EXPECT_EQ(store.StoreStampAvailability(&*available, 0), 0);
            }
          }};
}

class PlotDevModeMergeTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    devmode_test::FixturePrinterTest::SetUp();
    printer_ = PrinterFor("colour_model.def");
    description_ = std::make_unique<FixtureDescription>("colour_model.def");
  }
  void TearDown() override {
    description_.reset();
    devmode_test::FixturePrinterTest::TearDown();
  }

  std::unique_ptr<DriverDevMode> Defaults() {
    auto d = ZeroedDevMode();
    CPlotDevMode().FillDefaults(printer_, d.get(), FALSE, description_->get(), 0);
    return d;
  }

  void RunCases(std::initializer_list<MergeCase> cases) {
    for (const MergeCase& c : cases) {
      auto output = Defaults();
      auto input = Defaults();
      c.breakInput(*input);
      const auto saved = std::make_unique<PrinterDescription>(**description_);
      if (c.prepare) {
        CRegistryOperations store(printer_);
        c.prepare(store, **description_);
      }
      PageGeometry geometry{};
      const DWORD rejected =
          CPlotDevMode().MergePLOTDM(printer_, input.get(), output.get(), &geometry, description_->get(), FALSE);
      std::memcpy(static_cast<void*>(description_->get()), saved.get(), sizeof(PrinterDescription));
      EXPECT_EQ(rejected, c.rejected) << c.name;
      SCOPED_TRACE(c.name);
      c.check(*output, geometry);
    }
  }

  HANDLE printer_ = nullptr;
  std::unique_ptr<FixtureDescription> description_;
};

TEST_F(PlotDevModeMergeTest, PublicPartRules) {
  RunCases({
      {"landscape code selects the list entry",
       [](DriverDevMode& d) { d.dmPublic.dmPaperSize = 2048 + 260; },
       0,
       [](const DriverDevMode& o, const PageGeometry& g) {
         EXPECT_EQ(o.dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
         EXPECT_EQ(o.dmPublic.dmPaperSize, 260);
         EXPECT_EQ(o.PaperList, 2);
         EXPECT_EQ(std::u16string(o.dmPublic.dmFormName), u"Jiv A2 420x594 mm");
         EXPECT_EQ(std::u16string(o.CpszName), u"Jiv A2 420x594 mm");
         EXPECT_EQ(o.dmPublic.dmPaperWidth, 4200);
         EXPECT_EQ(o.dmPublic.dmPaperLength, 5940);
         EXPECT_EQ(o.CpszWidth, 420000);
         EXPECT_EQ(g.PaperWidth, 420000);
         EXPECT_EQ(g.PrintLeft, 4000);
         EXPECT_EQ(g.PrintRight, 420000 - 4000);
         EXPECT_EQ(g.PrintBottom, 594000 - 3000);
       }},
      {"custom size within a tenth of a millimetre selects the entry",
       [](DriverDevMode& d) {
         d.dmPublic.dmPaperSize = 0;
         d.dmPublic.dmPaperWidth = 2971;
         d.dmPublic.dmPaperLength = 4200;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry& g) {
         EXPECT_EQ(o.dmPublic.dmPaperSize, 259);
         EXPECT_EQ(o.PaperList, 1);
         EXPECT_EQ(o.dmPublic.dmPaperWidth, 2970);
         EXPECT_EQ(g.PaperLength, 420000);
       }},
      {"custom size without a match stays custom",
       [](DriverDevMode& d) {
         d.dmPublic.dmPaperSize = 0;
         d.dmPublic.dmPaperWidth = 3000;
         d.dmPublic.dmPaperLength = 5000;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry& g) {
         EXPECT_EQ(o.dmPublic.dmPaperSize, 0);
         EXPECT_EQ(o.dmPublic.dmPaperWidth, 3000);
         EXPECT_EQ(o.dmPublic.dmPaperLength, 5000);
         EXPECT_EQ(g.PaperWidth, 300000);
         EXPECT_EQ(g.PrintTop, 3000);
         EXPECT_EQ(g.PrintBottom, 500000 - 3000);
       }},
      {"custom size beyond the limits is not taken",
       [](DriverDevMode& d) {
         d.dmPublic.dmPaperSize = 0;
         d.dmPublic.dmPaperWidth = 2000;
         d.dmPublic.dmPaperLength = 5000;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.dmPublic.dmPaperSize, 266);
         EXPECT_EQ(o.dmPublic.dmPaperWidth, 2100);
       }},
      {"unknown code found by its form name",
       [](DriverDevMode& d) {
         d.dmPublic.dmPaperSize = 300;
         SetTextField(d.dmPublic.dmFormName, u"Jiv A3 297x420 mm");
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.dmPublic.dmPaperSize, 259); }},
      {"bad orientation refused",
       [](DriverDevMode& d) { d.dmPublic.dmOrientation = 3; },
       DM_ORIENTATION,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.dmPublic.dmOrientation, DMORIENT_PORTRAIT); }},
      {"collate above 1 refused",
       [](DriverDevMode& d) { d.dmPublic.dmCollate = 2; },
       DM_COLLATE,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.dmPublic.dmCollate, 1); }},
      {"colour 3 refused",
       [](DriverDevMode& d) { d.dmPublic.dmColor = 3; },
       DM_COLOR,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.dmPublic.dmColor, 2); }},
      {"copies above the maximum ignored",
       [](DriverDevMode& d) { d.dmPublic.dmCopies = 100; },
       0,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.dmPublic.dmCopies, 1); }},
      {"copies within the maximum taken",
       [](DriverDevMode& d) { d.dmPublic.dmCopies = 99; },
       0,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.dmPublic.dmCopies, 99); }},
  });
}

TEST_F(PlotDevModeMergeTest, PrivatePartRules) {
  RunCases({
      {"unknown media source falls back to none",
       [](DriverDevMode& d) {
         d.dmPublic.dmDefaultSource = 7;
         d.Mirror = 1;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.dmPublic.dmDefaultSource, 256);
         EXPECT_EQ(o.CurPaperSource, 0);
         EXPECT_EQ(o.Mirror, 1);
       }},
      {"media source found by its number",
       [](DriverDevMode& d) {
         d.dmPublic.dmDefaultSource = 258;
         d.Mirror = 1;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.dmPublic.dmDefaultSource, 258);
         EXPECT_EQ(o.CurPaperSource, 2);
         EXPECT_EQ(std::u16string(o.CurMediaName), u"2");
       }},
      {"older record takes ISO A and B from ISO",
       [](DriverDevMode& d) {
         d.UseDevModeSize = 3100;
         d.Iso = 0;
         d.Mirror = 1;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.IsoA, 0);
         EXPECT_EQ(o.IsoB, 0);
       }},
      {"delivery request 2 chooses HVS once",
       [](DriverDevMode& d) { d.DeliveryRequest = 2; },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.HVSAv, 1);
         EXPECT_EQ(o.CDTAv, 0);
         EXPECT_EQ(o.DeliveryRequest, 0xFFFF);
       }},
      {"delivery flags need the finisher",
       [](DriverDevMode& d) { d.IRTAv = 1; },
       0,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.IRTAv, 0); }},
      {"scale outside the limits becomes the default",
       [](DriverDevMode& d) {
         d.DoubleScale = 2000.7;
         d.ScaleX = 5;
         d.ScaleXPrec = 2;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.DoubleScale, 100.0);
         EXPECT_EQ(o.ScaleX, 100);
         EXPECT_EQ(o.ScaleXPrec, 0);
       }},
      {"scale within the limits loses its fraction",
       [](DriverDevMode& d) {
         d.DoubleScale = 250.7;
         d.ScaleY = 250;
         d.ScaleYPrec = 1;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.DoubleScale, 250.0);
         EXPECT_EQ(o.ScaleY, 250);
         EXPECT_EQ(o.ScaleYPrec, 1);
       }},
      {"a scale that is no number becomes the default",
       [](DriverDevMode& d) { d.DoubleScale = std::numeric_limits<double>::quiet_NaN(); },
       0,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.DoubleScale, 100.0); }},
      {"short edge first forces rotation 8",
       [](DriverDevMode& d) { d.ShortFirst = 1; },
       0,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.Rotation, 8); }},
      {"stamp values outside their ranges are opened",
       [](DriverDevMode& d) {
         d.StampPos = 5;
         d.StampFont = 100;
         d.StampGrey = 4;
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(o.StampPos, 9999);
         EXPECT_EQ(o.StampFont, 9999);
         EXPECT_EQ(o.StampGrey, 9999);
       }},
      {"account number becomes the account text",
       [](DriverDevMode& d) {
         d.AccountIdNumber = 4294967295u;
         SetTextField(d.AccountID, u"");
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(std::u16string(o.AccountID), u"4294967295");
         EXPECT_EQ(o.AccountIdNumber, 0u);
       }},
      {"bad gamma corrected and reported",
       [](DriverDevMode& d) { d.ColorAdjustment.caRedGamma = 100; },
       kMergeColorAdjustmentCorrected,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.ColorAdjustment.caRedGamma, 10000); }},
      {"a thick-lines value of -1 is not taken",
       [](DriverDevMode& d) { d.ThickLines = -1; },
       0,
       [](const DriverDevMode& o, const PageGeometry&) { EXPECT_EQ(o.ThickLines, 0); }},
      // Stamps: the printer's stamp setting, and with dynamic stamps the user's availability value.
      StampCase("dynamic stamps without a stored availability", 1, 1, std::nullopt, 0, 0),
      StampCase("dynamic stamps available to the user", 1, 1, 1, 0, 1),
      StampCase("dynamic stamps not available to the user", 1, 1, 0, 1, 0),
      StampCase("setting 2 keeps the caller's choice when available", 1, 2, 7, 1, 1),
      StampCase("setting 2 keeps the caller's choice off", 1, 2, 1, 0, 0),
      StampCase("fixed stamps ignore the availability", 0, 1, 0, 0, 1),
      StampCase("any other setting has no stamps", 0, 3, 1, 1, 0),
      {"texts without their NUL are cut to the field",
       [](DriverDevMode& d) {
         for (char16_t& c : d.ParkName) c = u'p';
         for (char16_t& c : d.ControllerVersion) c = u'v';
       },
       0,
       [](const DriverDevMode& o, const PageGeometry&) {
         EXPECT_EQ(std::u16string(o.ParkName), std::u16string(20, u'p'));
         EXPECT_EQ(std::u16string(o.ControllerVersion), std::u16string(31, u'v'));
       }},
  });
}

TEST_F(PlotDevModeMergeTest, EqualPrivatePartsAreLeftAlone) {
  auto output = Defaults();
  // The paper of the first list entry, as a merge leaves it.
  output->dmPublic.dmPaperSize = 258;
  output->dmPublic.dmPaperWidth = 2100;
  output->dmPublic.dmPaperLength = 2970;
  output->PaperList = 0;
  SetTextField(output->dmPublic.dmFormName, u"Jiv A4 210x297 mm");
  SetTextField(output->CpszName, u"Jiv A4 210x297 mm");
  output->CpszWidth = 210000;
  output->CpszLength = 297000;
  output->DoubleScale = 5000.0;  // outside the description's limits
  output->dmPublic.dmDefaultSource = 7;
  auto input = ZeroedDevMode();
  std::memcpy(input.get(), output.get(), sizeof *input);
  input->dmPublic.dmDefaultSource = 7;
  input->dmPublic.dmCopies = 3;
  EXPECT_EQ(CPlotDevMode().MergePLOTDM(printer_, input.get(), output.get(), nullptr, description_->get(), FALSE),
            0u);
  EXPECT_EQ(output->DoubleScale, 5000.0);
  EXPECT_EQ(output->dmPublic.dmDefaultSource, 7);
  EXPECT_EQ(output->dmPublic.dmCopies, 3);
}

TEST_F(PlotDevModeMergeTest, ForeignDevModeLeavesTheOutputUntouched) {
  auto output = Defaults();
  auto before = ZeroedDevMode();
  std::memcpy(before.get(), output.get(), sizeof *before);
  auto input = Defaults();
  input->Signature = 0;
  input->dmPublic.dmCopies = 4;
  EXPECT_EQ(CPlotDevMode().MergePLOTDM(printer_, input.get(), output.get(), nullptr, description_->get(), FALSE),
            0u);
  EXPECT_TRUE(SameStoredForm(*output, *before));
}

TEST_F(PlotDevModeMergeTest, CallerShortcutTakesTheCallersPaper) {
  auto output = Defaults();
  auto input = Defaults();
  input->dmPublic.dmPaperSize = 258 + 40;
  input->PaperList = 40;
  input->dmPublic.dmPaperWidth = 1234;
  SetTextField(input->dmPublic.dmFormName, u"Own size");
  SetTextField(input->CpszName, u"Own size");
  input->CpszWidth = 123400;
  input->CpszLength = 567800;
  PageGeometry geometry{};
  CPlotDevMode().MergePLOTDM(printer_, input.get(), output.get(), &geometry, description_->get(), TRUE);
  EXPECT_EQ(output->dmPublic.dmPaperSize, 298);
  EXPECT_EQ(output->PaperList, 40);
  EXPECT_EQ(output->dmPublic.dmPaperWidth, 1234);
  EXPECT_EQ(std::u16string(output->CpszName), u"Own size");
  EXPECT_EQ(geometry.PaperWidth, 123400);
  EXPECT_EQ(geometry.PaperLength, 567800);
  EXPECT_EQ(geometry.PrintRight, 123400 - 4000);
}

TEST_F(PlotDevModeMergeTest, MissingArgumentsAndFailedScratchRefuseEverything) {
  auto output = Defaults();
  auto input = Defaults();
  input->dmPublic.dmCopies = 4;
  CPlotDevMode merge;
  EXPECT_EQ(merge.MergePLOTDM(nullptr, input.get(), output.get(), nullptr, description_->get(), FALSE),
            kMergeRejectedAll);
  EXPECT_EQ(merge.MergePLOTDM(printer_, nullptr, output.get(), nullptr, description_->get(), FALSE),
            kMergeRejectedAll);
  EXPECT_EQ(merge.MergePLOTDM(printer_, input.get(), nullptr, nullptr, description_->get(), FALSE),
            kMergeRejectedAll);
  EXPECT_EQ(merge.MergePLOTDM(printer_, input.get(), output.get(), nullptr, nullptr, FALSE),
            kMergeRejectedAll);
  // A scratch record that could not be allocated is no success: everything counts as refused.
  EXPECT_EQ(MergeWithScratch(printer_, *input, *output, nullptr, *description_->get(), FALSE, nullptr),
            kMergeRejectedAll);
  EXPECT_EQ(output->dmPublic.dmCopies, 1);
}

}  // namespace
