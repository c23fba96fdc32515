#include "settings/devmode_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "settings/driver_devmode.h"

namespace {

std::unique_ptr<DriverDevMode> Record(WORD size, WORD extra, std::uint16_t validPrivate, unsigned char fill) {
  auto d = std::make_unique<DriverDevMode>();
  std::memset(d.get(), fill, sizeof *d);
  d->dmPublic.dmSize = size;
  d->dmPublic.dmDriverExtra = extra;
  d->dmPublic.dmSpecVersion = 0x401;
  d->dmPublic.dmDriverVersion = fill;
  d->UseDevModeSize = validPrivate;
  return d;
}

const unsigned char* DevModeBytes(const DriverDevMode& d) { return reinterpret_cast<const unsigned char*>(&d); }

TEST(DevModeCopyTest, SizesVersionsAndPrivateBytes) {
  struct Case {
    const char* name;
    WORD sourceSize, sourceExtra;
    std::uint16_t sourceValid, destinationValid;
    int wholePrivate;
    int copied;
    WORD specVersion;
    std::uint16_t validAfter;
  };
  const Case cases[] = {
      {"same layout copies everything", 220, 3780, 3196, 3196, 0, 220 + 3780, 0x401, 3196},
      {"older private part copies its valid bytes", 220, 3780, 3100, 3196, 0, 220 + 3100, 0x401, 3196},
      {"whole-private flag copies the whole part", 220, 3780, 3100, 3196, 1, 220 + 3780, 0x401, 3100},
      {"other extra copies the smaller part", 220, 100, 3196, 3196, 0, 220 + 100, 0x401, 3196},
      {"older public part: the version of the size the record keeps", 212, 3780, 3196, 3196, 1, 212 + 3780, 0x401, 3196},
  };
  for (const Case& c : cases) {
    auto source = Record(c.sourceSize, c.sourceExtra, c.sourceValid, 0x11);
    auto destination = Record(220, 3780, c.destinationValid, 0x22);
    if (c.sourceSize == 220) source->UseDevModeSize = c.sourceValid;
    EXPECT_EQ(CopyDevModeParts(&source->dmPublic, &destination->dmPublic, c.wholePrivate), c.copied) << c.name;
    EXPECT_EQ(destination->dmPublic.dmSpecVersion, c.specVersion) << c.name;
    EXPECT_EQ(destination->dmPublic.dmSize, 220) << c.name;
    EXPECT_EQ(destination->dmPublic.dmDriverExtra, 3780) << c.name;
    EXPECT_EQ(destination->dmPublic.dmDriverVersion, 0x22) << c.name;
    // The private bytes past what was copied stay the destination's.
    const std::size_t end = static_cast<std::size_t>(c.copied) - c.sourceSize + 220;
    if (end < kDriverDevModeSize) {
      EXPECT_EQ(DevModeBytes(*destination)[end], 0x22) << c.name;
    }
    if (c.sourceSize == 220) {
      EXPECT_EQ(destination->UseDevModeSize, c.validAfter) << c.name;
    }
  }
}

TEST(DevModeCopyTest, ValidCountIsNeverBelievedBeyondThePrivatePart) {
  auto source = Record(220, 3780, 3000, 0x11);
  auto destination = Record(220, 3780, 0xFFFF, 0x22);
  EXPECT_EQ(CopyDevModeParts(&source->dmPublic, &destination->dmPublic, 0), 220 + 3000);
  destination->UseDevModeSize = 3196;
  source->UseDevModeSize = 0xFFFF;
  EXPECT_EQ(CopyDevModeParts(&source->dmPublic, &destination->dmPublic, 0), 220 + 3780);
}

TEST(DevModeCopyTest, UnusableRecordsAreRefused) {
  auto source = Record(220, 3780, 3196, 0x11);
  auto destination = Record(220, 3780, 3196, 0x22);
  EXPECT_EQ(CopyDevModeParts(nullptr, &destination->dmPublic, 0), -1);
  EXPECT_EQ(CopyDevModeParts(&source->dmPublic, nullptr, 0), -1);
  source->dmPublic.dmSize = 200;
  source->dmPublic.dmSpecVersion = 0;
  EXPECT_EQ(CopyDevModeParts(&source->dmPublic, &destination->dmPublic, 0), -1);
  EXPECT_EQ(destination->dmPublic.dmDriverVersion, 0x22);
}

}  // namespace
