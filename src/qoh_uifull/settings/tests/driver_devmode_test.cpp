#include "settings/driver_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "testing/machine_root_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class DriverDevModeTest : public winplat::testing::MachineRootTest {};

Bytes BytesAt(const void* record, std::size_t offset, std::size_t count) {
  const auto* first = static_cast<const std::uint8_t*>(record) + offset;
  return Bytes(first, first + count);
}

std::unique_ptr<DriverDevMode> ValidDevMode() {
  auto devMode = std::make_unique<DriverDevMode>();
  devMode->dmPublic.dmSize = kPublicDevModeSize;
  devMode->dmPublic.dmDriverExtra = kPrivateDevModeSize;
  devMode->Signature = kDevModeSignature;
  devMode->PrivateVersion = kDevModePrivateVersion;
  return devMode;
}

TEST_F(DriverDevModeTest, FieldsLandAtTheirOffsetsLittleEndian) {
  auto dm = std::make_unique<DriverDevMode>();
  dm->dmPublic.dmDriverExtra = kPrivateDevModeSize;
  dm->dmPublic.dmPaperSize = 258;
  dm->Signature = kDevModeSignature;
  dm->PrivateVersion = kDevModePrivateVersion;
  dm->Resolution = 600;
  SetTextField(dm->UserName, u"Ann");
  dm->UserIdNumber = 0x01020304;
  dm->CutMethod = kNotSet;
  dm->HorizontalShift = -2;
  dm->UseDevModeSize = kStoredPrivateSize;
  dm->Copy = 3;
  dm->ColorAdjustment.caRedGamma = 10000;
  dm->DoubleScale = 100.0;
  SetTextField(dm->ParkName, u"Box");
  dm->Lrt = 1;
  dm->ScaleYPrec = 2;
  dm->VornFoldProgram_iBindingStrip = -1;

  struct Expectation {
    std::size_t offset;
    Bytes bytes;
  };
  const Expectation expectations[] = {
      {70, {0xC4, 0x0E}},                      // dmDriverExtra 3780
      {78, {0x02, 0x01}},                      // dmPaperSize 258
      {220, {'M', 'D', 'E', 'P'}},             // Signature
      {224, {0x00, 0x10, 0x00, 0x00}},         // PrivateVersion 4096
      {240, {0x58, 0x02}},                     // Resolution 600
      {264, {'A', 0, 'n', 0, 'n', 0, 0, 0}},   // UserName
      {780, {0x04, 0x03, 0x02, 0x01}},         // UserIdNumber
      {792, {0x0F, 0x27, 0x00, 0x00}},         // CutMethod 9999
      {804, {0xFE, 0xFF}},                     // HorizontalShift -2
      {832, {0x7C, 0x0C}},                     // UseDevModeSize 3196
      {896, {0x03, 0x00}},                     // Copy
      {910, {0x10, 0x27}},                     // ColorAdjustment.caRedGamma
      {2240, {0, 0, 0, 0, 0, 0, 0x59, 0x40}},  // DoubleScale 100.0
      {3040, {'B', 0, 'o', 0, 'x', 0, 0, 0}},  // ParkName
      {3356, {0x01, 0x00, 0x00, 0x00}},        // Lrt
      {3362, {0x02, 0x00}},                    // ScaleYPrec
      {3412, {0xFF, 0xFF, 0xFF, 0xFF}},        // VornFoldProgram_iBindingStrip
  };
  for (const auto& expectation : expectations) {
    EXPECT_EQ(BytesAt(dm.get(), expectation.offset, expectation.bytes.size()), expectation.bytes)
        << "offset " << expectation.offset;
  }
}

TEST_F(DriverDevModeTest, ValidityTestNeedsExtraSizeSignatureAndVersion) {
  struct Case {
    const char* name;
    void (*spoil)(DriverDevMode&);
    bool valid;
  };
  const Case cases[] = {
      {"intact", [](DriverDevMode&) {}, true},
      {"extra 3779", [](DriverDevMode& dm) { dm.dmPublic.dmDriverExtra = 3779; }, false},
      {"extra 0", [](DriverDevMode& dm) { dm.dmPublic.dmDriverExtra = 0; }, false},
      {"signature MDEQ", [](DriverDevMode& dm) { std::memcpy(&dm.Signature, "MDEQ", 4); }, false},
      {"version 4095", [](DriverDevMode& dm) { dm.PrivateVersion = 4095; }, false},
      {"version 4097", [](DriverDevMode& dm) { dm.PrivateVersion = 4097; }, false},
  };
  for (const auto& c : cases) {
    auto dm = ValidDevMode();
    c.spoil(*dm);
    EXPECT_EQ(HasValidPrivatePart(dm->dmPublic), c.valid) << c.name;
  }
}

TEST_F(DriverDevModeTest, ValidityTestNeverReadsPastAPublicOnlyDevMode) {
  // A bare public DEVMODE on the heap: any read of private words would be caught by the sanitizer.
  auto bare = std::make_unique<DEVMODEW>();
  bare->dmSize = kPublicDevModeSize;
  EXPECT_FALSE(HasValidPrivatePart(*bare));
}

TEST_F(DriverDevModeTest, PaperCodesOfInputCarryTheOrientation) {
  struct Case {
    std::int32_t code;
    std::int32_t paper;
    std::int16_t orientation;
  };
  const Case cases[] = {
      {0, 0, 0},
      {258, 258, 0},
      {1024, 1024, 0},
      {1025, 1, DMORIENT_PORTRAIT},
      {1024 + 258, 258, DMORIENT_PORTRAIT},
      {2047, 1023, DMORIENT_PORTRAIT},
      {2048, 0, DMORIENT_LANDSCAPE},
      {2048 + 9, 9, DMORIENT_LANDSCAPE},
      {2048 + 258, 258, DMORIENT_LANDSCAPE},
  };
  for (const auto& c : cases) {
    const PaperCodeInput decoded = DecodePaperCode(c.code);
    EXPECT_EQ(decoded.paper, c.paper) << c.code;
    EXPECT_EQ(decoded.orientation, c.orientation) << c.code;
  }
}

TEST_F(DriverDevModeTest, DefaultSourceAbove256NamesAMediaSourceNumber) {
  EXPECT_EQ(MediaSourceNumber(0), 0);
  EXPECT_EQ(MediaSourceNumber(DMBIN_USER), 0);
  EXPECT_EQ(MediaSourceNumber(DMBIN_USER + 1), 1);
  EXPECT_EQ(MediaSourceNumber(DMBIN_USER + 38), 38);
}

TEST_F(DriverDevModeTest, DeliveryOptionSetsExactlyOneFlag) {
  using Flag = std::int32_t DriverDevMode::*;
  const Flag allFlags[] = {&DriverDevMode::IRTAv, &DriverDevMode::CDTAv,    &DriverDevMode::HVSAv,
                           &DriverDevMode::LOTAv, &DriverDevMode::FoldedAv, &DriverDevMode::FinNon,
                           &DriverDevMode::Tdt,   &DriverDevMode::Ext,      &DriverDevMode::Back,
                           &DriverDevMode::Lrt};
  struct Case {
    std::int32_t option;
    Flag expected;  // nullptr: no flag at all
  };
  const Case cases[] = {
      {1, &DriverDevMode::IRTAv},
      {2, &DriverDevMode::CDTAv},
      {3, &DriverDevMode::HVSAv},
      {4, &DriverDevMode::LOTAv},
      {5, &DriverDevMode::FoldedAv},
      {6, &DriverDevMode::FinNon},
      {7, &DriverDevMode::Tdt},
      {8, &DriverDevMode::Ext},
      {9, &DriverDevMode::Back},
      {10, nullptr},
      {11, nullptr},
      {12, &DriverDevMode::Lrt},
      {0, nullptr},
      {13, nullptr},
      {-1, nullptr},
  };
  for (const auto& c : cases) {
    auto dm = ValidDevMode();
    for (const Flag flag : allFlags) (*dm).*flag = 1;
    dm->DeliveryOption = 8;  // a neighbour that is no delivery flag stays

    SelectDeliveryOption(*dm, c.option);

    for (const Flag flag : allFlags) {
      EXPECT_EQ((*dm).*flag, flag == c.expected ? 1 : 0) << "option " << c.option;
    }
    EXPECT_EQ(dm->DeliveryOption, 8);
    EXPECT_EQ(DeliveryFlag(*dm, c.option), c.expected ? &((*dm).*c.expected) : nullptr) << "option " << c.option;
  }
}

TEST_F(DriverDevModeTest, StoredFormEqualsTheFullRecordOverItsFirst3416Bytes) {
  auto full = ValidDevMode();
  full->UseDevModeSize = kStoredPrivateSize;
  SetTextField(full->MediaDyn, u"Bond 80");
  full->VornFoldProgram_iBindingStrip = 25;

  Bytes stored = BytesAt(full.get(), 0, kStoredDevModeSize);
  auto loaded = std::make_unique<DriverDevMode>();
  std::memcpy(loaded.get(), stored.data(), stored.size());

  EXPECT_TRUE(SameStoredForm(*full, *loaded));
  EXPECT_EQ(std::memcmp(full.get(), loaded.get(), kDriverDevModeSize), 0) << "the tail is zero in both";

  loaded->ZeroTail[0] = 1;
  EXPECT_TRUE(SameStoredForm(*full, *loaded)) << "the tail is never compared";
  loaded->VornFoldProgram_iBindingStrip = 26;
  EXPECT_FALSE(SameStoredForm(*full, *loaded)) << "the last stored word is compared";
}

TEST_F(DriverDevModeTest, TextFieldsAreCutAndAlwaysTerminated) {
  auto dm = std::make_unique<DriverDevMode>();
  std::memset(dm->ParkName, 0x41, sizeof dm->ParkName);
  SetTextField(dm->ParkName, u"A user name far longer than twenty");
  EXPECT_EQ(std::u16string(dm->ParkName), u"A user name far long");
  EXPECT_EQ(dm->ParkName[20], u'\0');

  SetTextField(dm->ParkName, u"Box");
  EXPECT_EQ(std::u16string(dm->ParkName), u"Box");
  for (std::size_t i = 3; i < std::size(dm->ParkName); ++i) EXPECT_EQ(dm->ParkName[i], u'\0') << i;
}

}  // namespace
