#include "store/queue_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winplat.h"
#include "settings/field_text.h"
#include "testing/machine_root_fixture.h"

namespace {

class QueueTablesTest : public winplat::testing::MachineRootTest {};

// Zero after the text's terminator, up to the field's end: the rows are a fixed layout.
template <std::size_t N>
bool ZeroPadded(const char16_t (&field)[N]) {
  const std::size_t length = FieldText(field).size();
  for (std::size_t i = length; i < N; ++i) {
    if (field[i] != u'\0') return false;
  }
  return length > 0;
}

TEST_F(QueueTablesTest, EveryRowHoldsATerminatedZeroPaddedName) {
  for (const auto& row : StatusReasonTable) EXPECT_TRUE(ZeroPadded(row.name)) << winplat::to_utf8(FieldText(row.name));
  for (const auto& row : CapabilityValueTable) {
    EXPECT_TRUE(ZeroPadded(row.valueName)) << winplat::to_utf8(FieldText(row.valueName));
    EXPECT_TRUE(ZeroPadded(row.category)) << winplat::to_utf8(FieldText(row.category));
  }
}

TEST_F(QueueTablesTest, StatusNamesGiveTheirCodesExactly) {
  const std::pair<std::u16string, std::int32_t> hits[] = {
      {u"GetErrorReason1", 999},          {u"ID_WarningReason_PrinterStatusOffline", 999},
      {u"ID_Status_Idle", 0},             {u"ID_Status_Running", 1},
      {u"ID_Status_ServerError", 5},      {u"ID_Status_QueueHeld", 6},
      {u"ID_Status_PrinterConfigurationError", 12},
  };
  for (const auto& [name, code] : hits) {
    std::int32_t status = -7;
    EXPECT_EQ(LookupStatusReason(StatusReasonTable, name, status), TRUE) << winplat::to_utf8(name);
    EXPECT_EQ(status, code) << winplat::to_utf8(name);
  }
  // An empty name (a missing status) must not read as idle, nor may near names match.
  const std::u16string misses[] = {
      u"",
      u"id_status_queueheld",
      u"ID_Status_QueueHel",
      u"ID_Status_QueueHeldX",
      u" ID_Status_QueueHeld",
      std::u16string(u"ID_Status_Idle") + u'\0' + u"x",
      std::u16string(60, u'A'),
  };
  for (const auto& name : misses) {
    std::int32_t status = -7;
    EXPECT_EQ(LookupStatusReason(StatusReasonTable, name, status), FALSE);
    EXPECT_EQ(status, -7);
  }
}

TEST_F(QueueTablesTest, ValueNamesGiveTheirValuesWhateverTheirCategory) {
  const std::pair<std::u16string, std::int32_t> hits[] = {
      {u"ID_Alignment_TopCenter", 1},      {u"ID_Alignment_Auto", -1},       {u"ID_ColorModeGrayScale", 1},
      {u"ID_ImageOrientation_MatchCAD", -1}, {u"ID_ContentType_Text", 0},    {u"ID_Duplex_ShortEdge", 2},
      {u"ID_CADOrientation_Afnor", 2},     {u"ID_Delivery_UpperBelt", 7},
  };
  for (const auto& [name, expected] : hits) {
    std::int32_t value = -7;
    EXPECT_EQ(LookupCapabilityValue(CapabilityValueTable, name, value), TRUE) << winplat::to_utf8(name);
    EXPECT_EQ(value, expected) << winplat::to_utf8(name);
  }
  for (const std::u16string name : {u"", u"ID_Delivery", u"id_delivery_belt", u"ID_Delivery_Belt "}) {
    std::int32_t value = -7;
    EXPECT_EQ(LookupCapabilityValue(CapabilityValueTable, name, value), FALSE);
    EXPECT_EQ(value, -7);
  }
}

TEST_F(QueueTablesTest, ValuesOfACategoryGiveTheFirstNameInTableOrder) {
  struct Case {
    std::int32_t value;
    std::u16string category;
    BOOL found;
    std::u16string name;
  };
  const Case cases[] = {
      {1, u"ID_ColorMode", TRUE, u"ID_ColorMode_GrayScale"},
      {0, u"ID_ColorMode", TRUE, u"ID_ColorMode_Color"},
      {2, u"ID_ContentType", TRUE, u"ID_ContentType_Any"},
      {7, u"ID_Delivery", TRUE, u"ID_Delivery_Belt"},
      {-1, u"ID_ImageOrientation", TRUE, u"ID_ImageOrientation_MakePortrait"},
      {-1, u"ID_Alignment", TRUE, u"ID_Alignment_Auto"},
      {7, u"ID_Alignment", TRUE, u"ID_Alignment_BottomCenter"},
      {9, u"ID_Delivery", TRUE, u"ID_Delivery_LOT"},
      {8, u"ID_OrientationPreference", TRUE, u"ID_OrientationPreference_None"},
      {3, u"ID_ColorMode", FALSE, u"untouched"},
      {9, u"ID_Alignment", FALSE, u"untouched"},
      {1, u"", FALSE, u"untouched"},
      {1, u"id_colormode", FALSE, u"untouched"},
      {1, u"ID_ColorMode_GrayScale", FALSE, u"untouched"},
  };
  for (const Case& c : cases) {
    std::u16string name = u"untouched";
    EXPECT_EQ(LookupCapabilityName(CapabilityValueTable, c.value, c.category, name), c.found);
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
