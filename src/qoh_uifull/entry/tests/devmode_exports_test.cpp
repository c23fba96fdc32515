// The DEVMODE conversion and validation exports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "entry/devmode_exports.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using devmode_test::ZeroedDevMode;

constexpr LONG kWholeSize = 4000;

std::unique_ptr<DriverDevMode> FilledDevMode(HANDLE printer) {
  auto d = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer, d.get(), FALSE, nullptr, 0);
  return d;
}

class DevModeExportsTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    devmode_test::FixturePrinterTest::SetUp();
    printer_ = PrinterFor("colour_model.def");
  }
  std::u16string PrinterName() const { return u"Definition Plotter 1"; }
  HANDLE printer_ = nullptr;
};

TEST_F(DevModeExportsTest, ModesAndSizes) {
  struct Case {
    DWORD mode;
    LONG size;
    bool withOut;
    BOOL result;
    DWORD error;
    LONG sizeAfter;
  };
  const Case cases[] = {
      {kConvertDriverDefault, 3999, true, FALSE, ERROR_INSUFFICIENT_BUFFER, 4000},
      {kConvertDriverDefault, 0, false, FALSE, ERROR_INSUFFICIENT_BUFFER, 4000},
      {kConvertDevMode351, 3967, true, FALSE, ERROR_INSUFFICIENT_BUFFER, 3968},
      {kConvertDevMode351, 3968, true, TRUE, 0, 3968},
      {kConvertDevMode, 3999, true, FALSE, ERROR_INVALID_PARAMETER, 3999},
      {kConvertDevMode, 4000, true, TRUE, 0, 4000},
      {kConvertDevMode, 4000, false, FALSE, ERROR_INVALID_PARAMETER, 4000},
      {3, 4000, true, FALSE, 0, 4000},
  };
  for (const Case& c : cases) {
    auto in = FilledDevMode(printer_);
    auto out = ZeroedDevMode();
    LONG size = c.size;
    SetLastError(0);
    EXPECT_EQ(QohConvertDevMode(u"Any", &in->dmPublic, c.withOut ? &out->dmPublic : nullptr, &size, c.mode), c.result)
        << c.mode << " " << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.mode << " " << c.size;
    EXPECT_EQ(size, c.sizeAfter) << c.mode << " " << c.size;
  }
}

TEST_F(DevModeExportsTest, To351FormatWritesItsHeader) {
  auto in = FilledDevMode(printer_);
  auto out = ZeroedDevMode();
  LONG size = kWholeSize;
  ASSERT_TRUE(QohConvertDevMode(u"Any", &in->dmPublic, &out->dmPublic, &size, kConvertDevMode351));
  EXPECT_EQ(out->dmPublic.dmSize, 188);
  EXPECT_EQ(out->dmPublic.dmSpecVersion, 0x320);
  EXPECT_EQ(out->dmPublic.dmDriverVersion, 0x350);
  EXPECT_EQ(out->dmPublic.dmDriverExtra, 3780);
  EXPECT_EQ(size, 3968);
  // The private part follows the 188-byte public part.
  std::uint32_t signature = 0;
  std::memcpy(&signature, reinterpret_cast<const BYTE*>(out.get()) + 188, sizeof signature);
  EXPECT_EQ(signature, kDevModeSignature);
}

TEST_F(DevModeExportsTest, OlderPrivatePartGivesOnlyItsValidBytes) {
  auto in = FilledDevMode(printer_);
  in->UseDevModeSize = 3000;
  in->IsoB = 0;  // beyond the 3000 valid private bytes
  in->Stamping = 1;  // within them
  auto out = ZeroedDevMode();
  out->IsoB = 1;
  LONG size = kWholeSize;
  ASSERT_TRUE(QohConvertDevMode(u"Any", &in->dmPublic, &out->dmPublic, &size, kConvertDevMode));
  EXPECT_EQ(out->Stamping, 1);
  EXPECT_EQ(out->IsoB, 1);
  EXPECT_EQ(out->UseDevModeSize, kStoredPrivateSize);
}

TEST_F(DevModeExportsTest, SmallerPublicPartKeepsTheCurrentSize) {
  auto in = FilledDevMode(printer_);
  in->dmPublic.dmSize = 212;
  in->dmPublic.dmCopies = 6;
  auto out = ZeroedDevMode();
  LONG size = kWholeSize;
  ASSERT_TRUE(QohConvertDevMode(u"Any", &in->dmPublic, &out->dmPublic, &size, kConvertDevMode));
  EXPECT_EQ(out->dmPublic.dmSize, 220);
  EXPECT_EQ(out->dmPublic.dmCopies, 6);
  EXPECT_EQ(out->dmPublic.dmSpecVersion, 0x401);
}

TEST_F(DevModeExportsTest, CopyOutWithAndWithoutTheCallersRecord) {
  auto source = FilledDevMode(printer_);
  source->dmPublic.dmCopies = 9;
  auto out = ZeroedDevMode();
  EXPECT_TRUE(QohConvertDevModeOut(&source->dmPublic, nullptr, &out->dmPublic, 1));
  EXPECT_EQ(std::memcmp(out.get(), source.get(), kWholeSize), 0);

  // The caller's older, smaller record sets the size and version of what it gets back.
  std::vector<BYTE> small(212 + 3780, 0);
  auto* in = reinterpret_cast<DEVMODEW*>(small.data());
  in->dmSize = 212;
  in->dmSpecVersion = 0x400;
  in->dmDriverExtra = 3780;
  in->dmDriverVersion = 0x400;
  std::vector<BYTE> result(212 + 3780, 0);
  auto* target = reinterpret_cast<DEVMODEW*>(result.data());
  EXPECT_TRUE(QohConvertDevModeOut(&source->dmPublic, in, target, 1));
  EXPECT_EQ(target->dmSize, 212);
  EXPECT_EQ(target->dmCopies, 9);
  std::uint32_t signature = 0;
  std::memcpy(&signature, result.data() + 212, sizeof signature);
  EXPECT_EQ(signature, kDevModeSignature);
}

TEST_F(DevModeExportsTest, SmallOutputIsNotWrittenPastTheSizeGiven) {
  auto in = FilledDevMode(printer_);
  std::vector<BYTE> small(100, 0xAB);
  for (DWORD mode : {kConvertDevMode, kConvertDevMode351, kConvertDriverDefault}) {
    LONG size = static_cast<LONG>(small.size());
    EXPECT_FALSE(QohConvertDevMode(u"Any", &in->dmPublic, reinterpret_cast<DEVMODEW*>(small.data()), &size, mode))
        << mode;
  }
  EXPECT_EQ(std::count(small.begin(), small.end(), 0xAB), 100);
}

TEST(ColorProfile, ThereIsNone) { EXPECT_EQ(QohQueryColorProfile(), 0); }

TEST_F(DevModeExportsTest, DriverDefaultIsTheFilledDefault) {
  auto out = ZeroedDevMode();
  LONG size = kWholeSize;
  ASSERT_TRUE(QohConvertDevMode(PrinterName().c_str(), nullptr, &out->dmPublic, &size, kConvertDriverDefault));
  EXPECT_TRUE(SameStoredForm(*out, *FilledDevMode(printer_)));
  auto viaExport = ZeroedDevMode();
  EXPECT_EQ(GetDefaultDevMode(printer_, &viaExport->dmPublic), 1);
  EXPECT_TRUE(SameStoredForm(*viaExport, *out));
}

TEST_F(DevModeExportsTest, DriverDefaultForAnUnknownPrinterIsInvalidData) {
  auto out = ZeroedDevMode();
  LONG size = kWholeSize;
  SetLastError(0);
  EXPECT_FALSE(QohConvertDevMode(u"No such printer", nullptr, &out->dmPublic, &size, kConvertDriverDefault));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(DevModeExportsTest, ValidationFillsTheGraphicsDllsCopyAndGeometry) {
  auto in = FilledDevMode(printer_);
  in->dmPublic.dmPaperSize = 2048 + 260;  // landscape, the third list entry
  in->dmPublic.dmColor = 7;
  // The graphics DLL's copy holds the stored form only.
  std::vector<BYTE> copy(kStoredDevModeSize, 0xEE);
  PageGeometry geometry{};
  EXPECT_EQ(ValidDevModeWithoutConnect(printer_, &in->dmPublic, reinterpret_cast<DEVMODEW*>(copy.data()), &geometry),
            DM_COLOR);
  auto out = ZeroedDevMode();
  std::memcpy(out.get(), copy.data(), copy.size());
  EXPECT_EQ(out->dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(std::u16string(out->CpszName), u"Jiv A2 420x594 mm");
  EXPECT_EQ(geometry.PaperWidth, 420000);
  EXPECT_EQ(geometry.PaperLength, 594000);
  EXPECT_EQ(geometry.PrintLeft, out->LMar);
  EXPECT_EQ(geometry.PrintBottom, 594000 - out->BMar);
  EXPECT_EQ(ValidDevModeWithoutConnect(nullptr, &in->dmPublic, reinterpret_cast<DEVMODEW*>(copy.data()), nullptr), 0);
  EXPECT_EQ(ValidDevModeWithoutConnect(printer_, &in->dmPublic, nullptr, nullptr), 0);
}

TEST_F(DevModeExportsTest, ValidationDropsAnOutdatedUserDescription) {
  CRegistryOperations store(printer_);
  ASSERT_EQ(store.DefinePrinterInReg(), 1);
  WCHAR keyName[100] = {};
  ASSERT_TRUE(store.GetUserKeyName(keyName));
  auto description = std::make_unique<PrinterDescription>();
  std::memset(description.get(), 0, sizeof *description);
  for (const char* version : {"12.06.14.1", "12.06.13.9"}) {
    std::memcpy(description->VersionText, version, 11);
    ASSERT_EQ(store.WriteUserDescriptionCopy(registry_store::PerUserPath(keyName), description.get()), ERROR_SUCCESS);
    auto out = ZeroedDevMode();
    ValidDevModeWithoutConnect(printer_, nullptr, &out->dmPublic, nullptr);
    auto read = std::make_unique<PrinterDescription>();
    std::u16string name;
    const bool current = std::strcmp(version, "12.06.14.1") == 0;
    EXPECT_EQ(store.ReadUserDescription(read.get(), &name) != 0, current) << version;
  }
}

TEST_F(DevModeExportsTest, DefinitionRecordFromTheDefinitionFile) {
  UiDefRecord record;
  std::memset(&record, 0x5A, sizeof record);
  EXPECT_EQ(GetUIDefFile(printer_, &record), 1);
  UiDefRecord unread;
  std::memset(&unread, 0x5A, sizeof unread);
  EXPECT_NE(std::memcmp(&record, &unread, sizeof record), 0);
  EXPECT_EQ(GetUIDefFile(nullptr, &unread), 0);
  UiDefRecord untouched;
  std::memset(&untouched, 0x5A, sizeof untouched);
  EXPECT_EQ(std::memcmp(&unread, &untouched, sizeof unread), 0);
}

}  // namespace
