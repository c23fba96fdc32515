#include "settings/printer_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "testing/machine_root_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class PrinterDescriptionTest : public winplat::testing::MachineRootTest {};

Bytes BytesAt(const void* record, std::size_t offset, std::size_t count) {
  const auto* first = static_cast<const std::uint8_t*>(record) + offset;
  return Bytes(first, first + count);
}

Bytes LittleEndian(std::uint64_t value, std::size_t width) {
  Bytes bytes(width);
  for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

TEST_F(PrinterDescriptionTest, FieldsLandAtTheirOffsetsLittleEndian) {
  auto d = std::make_unique<PrinterDescription>();
  MediaDefinition media[2] = {};
  d->DescriptionHead = 0x11223344;
  d->CollateAvail = 1;
  d->RotVal[9] = 270;
  d->ScalMin = 0.25;
  d->QualVal[0] = 300;
  d->FLMax = 635000;
  d->MediaList = media;
  d->DrVer = 18;
  d->AcqHostText[0] = u'h';
  d->TickType = 2;
  d->FeedConfiguration[16] = -1;
  d->QueueDef = 3004;
  d->MaxPacketHeightIN = 0x0A0B0C0D;

  struct Expectation {
    std::size_t offset;
    Bytes bytes;
  };
  const Expectation expectations[] = {
      {0, {0x44, 0x33, 0x22, 0x11}},
      {3596, {1, 0, 0, 0}},
      {3616 + 36, LittleEndian(270, 4)},
      {3672, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F}},  // 0.25
      {3872, LittleEndian(300, 4)},
      {4344, LittleEndian(635000, 4)},
      {4368, LittleEndian(reinterpret_cast<std::uintptr_t>(media), 8)},
      {4756, LittleEndian(18, 4)},
      {5304, {'h', 0}},
      {5816, LittleEndian(2, 4)},
      {6076 + 64, {0xFF, 0xFF, 0xFF, 0xFF}},
      {6388, LittleEndian(3004, 4)},
      {6708, {0x0D, 0x0C, 0x0B, 0x0A}},
  };
  for (const auto& expectation : expectations) {
    EXPECT_EQ(BytesAt(d.get(), expectation.offset, expectation.bytes.size()), expectation.bytes)
        << "offset " << expectation.offset;
  }
}

TEST_F(PrinterDescriptionTest, ElementRecordsLandAtTheirOffsets) {
  MediaDefinition media{};
  std::memcpy(media.Name, u"38", 4);
  media.MSrcType = 2;
  media.MSrcConstraint = 7;
  EXPECT_EQ(BytesAt(&media, 0, 6), (Bytes{'3', 0, '8', 0, 0, 0}));
  EXPECT_EQ(BytesAt(&media, 236, 8), (Bytes{2, 0, 0, 0, 7, 0, 0, 0}));

  StandardMediaDefinition standard{};
  standard.Width = 841;
  standard.Length = 1189;
  std::memcpy(standard.Name, u"A0", 4);
  EXPECT_EQ(BytesAt(&standard, 0, 8), (Bytes{0x49, 0x03, 0, 0, 0xA5, 0x04, 0, 0}));
  EXPECT_EQ(BytesAt(&standard, 8, 6), (Bytes{'A', 0, '0', 0, 0, 0}));
}

TEST_F(PrinterDescriptionTest, StoredCopyIsValidOnlyWithTheExactVersionTextAndItsTerminator) {
  struct Case {
    const char* name;
    Bytes versionBytes;  // written at VersionText, the rest of the record zero
    bool valid;
  };
  const Case cases[] = {
      {"current", {'1', '2', '.', '0', '6', '.', '1', '4', '.', '1', 0}, true},
      {"current, byte 12 used", {'1', '2', '.', '0', '6', '.', '1', '4', '.', '1', 0, 'x'}, true},
      {"last digit differs", {'1', '2', '.', '0', '6', '.', '1', '4', '.', '2', 0}, false},
      {"no terminator", {'1', '2', '.', '0', '6', '.', '1', '4', '.', '1', '0'}, false},
      {"older layout", {'1', '2', '.', '0', '6', '.', '1', '4', 0}, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    auto stored = std::make_unique<PrinterDescription>();
    std::copy(c.versionBytes.begin(), c.versionBytes.end(), stored->VersionText);
    EXPECT_EQ(HasCurrentVersionText(*stored), c.valid) << c.name;
  }
}

TEST_F(PrinterDescriptionTest, WrittenVersionTextMakesACopyValid) {
  auto d = std::make_unique<PrinterDescription>();
  std::memset(d->VersionText, 'x', sizeof d->VersionText);
  WriteVersionText(*d);
  EXPECT_TRUE(HasCurrentVersionText(*d));
  EXPECT_EQ(BytesAt(d.get(), 6432, 11), (Bytes{'1', '2', '.', '0', '6', '.', '1', '4', '.', '1', 0}));
}

}  // namespace
