// Number and length texts of the ticket.

#include <gtest/gtest.h>

#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "ticket/ticket_texts.h"

namespace {

struct TenthsCase {
  std::int32_t value;
  bool metric;
  std::u16string_view text;
};

TEST(TicketNumbers, FormatTenths) {
  const TenthsCase cases[] = {
      {125, false, u"12.5"}, {120, false, u"12"}, {7, false, u"0.7"}, {186, true, u"186"}, {-15, true, u"-15"},
  };
  for (const TenthsCase& c : cases) {
    std::u16string text = u">";
    FormatTenths(text, c.value, c.metric);
    EXPECT_EQ(text, u">" + std::u16string(c.text));
  }
}

TEST(TicketNumbers, LeadingNumberReadsLikeTheRuntime) {
  EXPECT_EQ(LeadingNumber(u"38 Manual feed"), 38u);
  EXPECT_EQ(LeadingNumber(u"  12abc"), 12u);
  EXPECT_EQ(LeadingNumber(u"Roll"), 0u);
  EXPECT_EQ(LeadingNumber(u""), 0u);
  EXPECT_EQ(LeadingNumber(u"-5"), 4294967291u);
  EXPECT_EQ(LeadingNumber(u"99999999999"), 2147483647u);
}

TEST(TicketNumbers, AnsiToWide) { EXPECT_EQ(AnsiToWide("100.5 100.0"), u"100.5 100.0"); }

using TicketLengths = winplat::testing::MachineRootTest;

TEST_F(TicketLengths, PageSizeAndLengthInTheJobsUnit) {
  motor_testing::DeviceOnJob device;
  DriverDevMode& dm = device.pdev()->DevMode;
  dm.UnitsMM = 1;
  dm.WPack = 186;
  dm.LPack = 276;
  dm.BindingEdgeValue = 20;
  std::u16string text;
  FormatPageSize(*device.pdev(), text);
  EXPECT_EQ(text, u"186 276 mm");
  text.clear();
  FormatLengthText(*device.pdev(), text);
  EXPECT_EQ(text, u"20 mm");

  dm.UnitsMM = 0;
  dm.WPack = 120;
  dm.LPack = 85;
  dm.BindingEdgeValue = 5;
  text.clear();
  FormatPageSize(*device.pdev(), text);
  EXPECT_EQ(text, u"12 8.5 inch");
  text.clear();
  FormatLengthText(*device.pdev(), text);
  EXPECT_EQ(text, u"0.5 inch");
}

}  // namespace
