// Every entry point that gets a surface object first finds its own record behind it.

#include <gtest/gtest.h>

#include <memory>

#include "base/winerror.h"
#include "device/pdev.h"

namespace {

struct Case {
  const char* name;
  void (*spoil)(PDEV*);
};

std::unique_ptr<PDEV> TaggedRecord() {
  auto pdev = std::make_unique<PDEV>();
  pdev->Tag = kPdevTag;
  pdev->TagSize = kPdevTagSize;
  pdev->EndTag = kPdevEndTag;
  return pdev;
}

TEST(ValidatePdevTest, OwnRecordIsFoundAndRemembersTheSurface) {
  auto pdev = TaggedRecord();
  SURFOBJ surface{};
  surface.dhpdev = reinterpret_cast<DHPDEV>(pdev.get());
  EXPECT_EQ(ValidatePdev(&surface), pdev.get());
  EXPECT_EQ(pdev->CurrentSurfObj, &surface);
  EXPECT_EQ(pdev->Flags & kJobFailed, 0u);
}

TEST(ValidatePdevTest, ForeignOrMissingRecordsAreRefused) {
  const Case cases[] = {
      {"wrong tag", [](PDEV* p) { p->Tag = 0x746F6C51; }},
      {"wrong tag size", [](PDEV* p) { p->TagSize = 6215; }},
      {"wrong end tag", [](PDEV* p) { p->EndTag = 0; }},
  };
  for (const Case& c : cases) {
    auto pdev = TaggedRecord();
    c.spoil(pdev.get());
    SURFOBJ surface{};
    surface.dhpdev = reinterpret_cast<DHPDEV>(pdev.get());
    SetLastError(0);
    EXPECT_EQ(ValidatePdev(&surface), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.name;
    EXPECT_EQ(pdev->CurrentSurfObj, nullptr) << c.name;
  }
  SURFOBJ without_record{};
  SetLastError(0);
  EXPECT_EQ(ValidatePdev(&without_record), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(0);
  EXPECT_EQ(ValidatePdev(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(SetBandingTest, PositiveHeightSwitchesBandingOn) {
  struct Band {
    std::int32_t height, down, banding_on, band_height;
  };
  for (const Band& b : {Band{300, 1, 1, 300}, Band{1, 0, 1, 1}, Band{0, 1, 0, 0}, Band{-5, 0, 0, 0}}) {
    auto pdev = TaggedRecord();
    pdev->BandOriginX = 40;
    pdev->BandOriginY = 50;
    SetBanding(pdev.get(), b.height, b.down);
    EXPECT_EQ(pdev->BandingOn, b.banding_on) << b.height;
    EXPECT_EQ(pdev->BandHeight, b.band_height) << b.height;
    EXPECT_EQ(pdev->BandsDown, b.down) << b.height;
    EXPECT_EQ(pdev->BandOriginX, 0) << b.height;
    EXPECT_EQ(pdev->BandOriginY, 0) << b.height;
  }
}

}  // namespace
