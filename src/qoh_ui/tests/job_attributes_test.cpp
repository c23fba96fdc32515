// Job attributes from the caller's DEVMODE: the page order of the driver's private settings only when the
// DEVMODE holds them, the copies, and the fields of each level's record.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "spooler/winddiui.h"
#include "sui_test_support.h"

namespace {

// dmSize 220 plus dmDriverExtra 3780 fills all 4000 bytes.
constexpr std::size_t kDevModeBytes = 4000;

// The driver's DEVMODE with the page order given; `change` alters it afterwards.
std::vector<BYTE> DriverDevMode(std::uint32_t pageOrder) {
  // Zeroed, so every field not set below reads 0.
  std::vector<BYTE> bytes(kDevModeBytes, 0);
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmSize = 220;
  devmode->dmDriverExtra = 3780;
  devmode->dmCopies = 3;
  devmode->dmScale = 75;
  devmode->dmPrintQuality = 600;
  devmode->dmYResolution = 300;
  // The private part follows the 220 public bytes: signature at 220, version at 224, page order at
  // 228 and a two-byte size word at 832.
  std::memcpy(bytes.data() + 220, "MDEP", 4);
  const std::uint32_t version = 4096;
  std::memcpy(bytes.data() + 224, &version, 4);
  std::memcpy(bytes.data() + 228, &pageOrder, 4);
  const std::uint16_t privateSize = 3196;
  std::memcpy(bytes.data() + 832, &privateSize, 2);
  return bytes;
}

class JobAttributesTest : public sui_test::SettingsDllTest {
 protected:
  void SetUp() override {
    SettingsDllTest::SetUp();
    InstallDriver(sui_test::UiDll::Missing);
    query_ = Export<PFN_DrvQueryJobAttributes>("DrvQueryJobAttributes");
    ASSERT_NE(query_, nullptr);
  }

  // Takes the DEVMODE by value so each case queries its own buffer; a failing query still returns
  // the zeroed field.
  DWORD PageOrder(std::vector<BYTE> devmode) {
    ATTRIBUTE_INFO_1 info{};
    EXPECT_TRUE(query_(nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), 1, reinterpret_cast<LPBYTE>(&info)));
    return info.dwJobPageOrderFlags;
  }

  PFN_DrvQueryJobAttributes query_ = nullptr;
};

TEST_F(JobAttributesTest, PageOrderOnlyFromPrivateSettingsThatAreThere) {
  struct Case {
    const char* what;
    std::uint32_t order;
    void (*change)(std::vector<BYTE>&);
    DWORD expected;
  };
  // Each case breaks one check; reverse order (1) shows only when all checks pass, and any other
  // order reads as 0.
  const Case cases[] = {
      {"reverse order", 1, [](std::vector<BYTE>&) {}, 1},
      {"normal order", 0, [](std::vector<BYTE>&) {}, 0},
      {"order out of range", 7, [](std::vector<BYTE>&) {}, 0},
      {"other signature", 1, [](std::vector<BYTE>& b) { b[221] = 'X'; }, 0},
      {"other private version", 1, [](std::vector<BYTE>& b) { b[225] = 0; }, 0},
      {"other private size", 1, [](std::vector<BYTE>& b) { b[832] = 0; }, 0},
      {"no private part",
       1,
       [](std::vector<BYTE>& b) { reinterpret_cast<DEVMODEW*>(b.data())->dmDriverExtra = 0; },
       0},
      {"private part one byte short of the size word",
       1,
       [](std::vector<BYTE>& b) { reinterpret_cast<DEVMODEW*>(b.data())->dmDriverExtra = 833 - 220; },
       0},
      {"private part just holding the size word",
       1,
       [](std::vector<BYTE>& b) { reinterpret_cast<DEVMODEW*>(b.data())->dmDriverExtra = 834 - 220; },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> devmode = DriverDevMode(c.order);
    c.change(devmode);
    EXPECT_EQ(PageOrder(devmode), c.expected);
  }
}

TEST_F(JobAttributesTest, EveryLevelWritesItsOwnRecordAndNoMore) {
  std::vector<BYTE> devmode = DriverDevMode(1);
  // Each record lies in a larger buffer filled with a pattern, so that writing past it shows.
  for (DWORD level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    const std::size_t size = level == 1 ? sizeof(ATTRIBUTE_INFO_1)
                             : level == 2 ? sizeof(ATTRIBUTE_INFO_2)
                             : level == 3 ? sizeof(ATTRIBUTE_INFO_3)
                                          : sizeof(ATTRIBUTE_INFO_4);
    // Large enough for the level-4 record plus 8 guard bytes, all set to 0xAB.
    std::vector<BYTE> record(sizeof(ATTRIBUTE_INFO_4) + 8, 0xAB);
    ASSERT_TRUE(query_(nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), level, record.data()));
    // Every byte past the level's own record must still hold the pattern.
    for (std::size_t i = size; i < record.size(); ++i) EXPECT_EQ(record[i], 0xAB) << "byte " << i;
    ATTRIBUTE_INFO_4 info{};
    // Only the level's bytes are copied into a zeroed level-4 record; fields of later levels are
    // checked only under the level conditions below.
    std::memcpy(&info, record.data(), size);
    EXPECT_EQ(info.dwJobNumberOfPagesPerSide, 1u);
    EXPECT_EQ(info.dwDrvNumberOfPagesPerSide, 1u);
    EXPECT_EQ(info.dwNupBorderFlags, 0u);
    EXPECT_EQ(info.dwJobPageOrderFlags, 1u);
    EXPECT_EQ(info.dwDrvPageOrderFlags, 0u);
    // The copies come from dmCopies 3.
    EXPECT_EQ(info.dwJobNumberOfCopies, 3u);
    EXPECT_EQ(info.dwDrvNumberOfCopies, 3u);
    if (level >= 2) {
      EXPECT_EQ(info.dwColorOptimization, 0u);
    }
    if (level >= 3) {
      EXPECT_EQ(info.dmPrintQuality, 600);
      EXPECT_EQ(info.dmYResolution, 300);
    }
    if (level == 4) {
      EXPECT_EQ(info.dwDuplexFlags, 0u);
      EXPECT_EQ(info.dwNupDirection, 1u);
      EXPECT_EQ(info.dwBookletFlags, 0u);
      // Both scaling percentages come from dmScale 75.
      EXPECT_EQ(info.dwScalingPercentX, 75u);
      EXPECT_EQ(info.dwScalingPercentY, 75u);
    }
  }
}

TEST_F(JobAttributesTest, CopiesBelowOneCountAsOne) {
  // Zero and negative copy counts both become 1.
  for (short copies : {0, -4}) {
    std::vector<BYTE> devmode = DriverDevMode(0);
    reinterpret_cast<DEVMODEW*>(devmode.data())->dmCopies = copies;
    ATTRIBUTE_INFO_1 info{};
    ASSERT_TRUE(query_(nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), 1, reinterpret_cast<LPBYTE>(&info)));
    EXPECT_EQ(info.dwJobNumberOfCopies, 1u);
    EXPECT_EQ(info.dwDrvNumberOfCopies, 1u);
  }
}

TEST_F(JobAttributesTest, OtherLevelsAndMissingRecordsAnswerFalse) {
  std::vector<BYTE> devmode = DriverDevMode(1);
  std::vector<BYTE> record(64, 0xAB);
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  EXPECT_FALSE(query_(nullptr, dm, 5, record.data()));
  EXPECT_FALSE(query_(nullptr, dm, 0, record.data()));
  // Levels 0 and 5 are refused without writing to the record.
  EXPECT_EQ(record, std::vector<BYTE>(64, 0xAB));
  // A null DEVMODE or a null record is refused as well.
  EXPECT_FALSE(query_(nullptr, nullptr, 1, record.data()));
  EXPECT_FALSE(query_(nullptr, dm, 1, nullptr));
}

}  // namespace
