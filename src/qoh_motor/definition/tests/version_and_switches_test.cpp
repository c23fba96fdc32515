#include <gtest/gtest.h>

#include <string>

#include "base/environment.h"
#include "definition/ui_module_calls.h"
#include "testing/machine_root_fixture.h"

namespace {

struct VersionCase {
  const char16_t* reference;
  const char16_t* actual;
  int expected;
};

TEST(CompareVersionTextTest, ActualAgainstReference) {
  const VersionCase cases[] = {
      {u"8.6.1.0", u"8.6.1.0", 1},   {u"8.6.1.0", u"8.6.1", 1},    {u"8.6.1.0", u"8.10", 1},
      {u"8.6.1.0", u"9", 1},         {u"8.6.1.0", u"8.6.1.0.5", 1}, {u"8.6.1.0", u"8.6.0.9", 0},
      {u"8.6.1.0", u"8.6a", 0},      {u"8.6.1.0", u"", 0},         {u"8.6.1.0", nullptr, 0},
      {u"8.6.1.0", u"8.6.1.1", 1},   {u"8.6.1.0", u"7.99", 0},     {u"8.6.1.0", u"8..6", 0},
      {u"8.6.1.0", u"v8.6.1.0", 0},  {u"8.6.1.0", u"10.0.0.0", 1}, {u"x8.6", u"9.0", 0},
      {u"", u"9.0", 0},              {u"8.6.1", u"8.6.1.0", 1},    {u"8", u"8.0", 1},
      {u"8.6.1.0", u"99999999999999999999999.0", 1},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(CompareVersionText(c.reference, c.actual), c.expected)
        << std::string(c.reference, c.reference + std::char_traits<char16_t>::length(c.reference)) << " vs "
        << (c.actual ? std::string(c.actual, c.actual + std::char_traits<char16_t>::length(c.actual))
                     : std::string("(null)"));
  }
}

TEST(HasColourAdjustmentsTest, AnyNonNeutralValueCounts) {
  struct Case {
    WORD red, green, blue;
    SHORT contrast, brightness, colourfulness;
    int expected;
  };
  const Case cases[] = {
      {10000, 10000, 10000, 0, 0, 0, 0},  {9999, 10000, 10000, 0, 0, 0, 1}, {10000, 20000, 10000, 0, 0, 0, 1},
      {10000, 10000, 2500, 0, 0, 0, 1},   {10000, 10000, 10000, -1, 0, 0, 1}, {10000, 10000, 10000, 0, 50, 0, 1},
      {10000, 10000, 10000, 0, 0, -100, 1},
  };
  for (const Case& c : cases) {
    DriverDevMode devmode{};
    devmode.ColorAdjustment.caRedGamma = c.red;
    devmode.ColorAdjustment.caGreenGamma = c.green;
    devmode.ColorAdjustment.caBlueGamma = c.blue;
    devmode.ColorAdjustment.caContrast = c.contrast;
    devmode.ColorAdjustment.caBrightness = c.brightness;
    devmode.ColorAdjustment.caColorfulness = c.colourfulness;
    // Fields outside the six do not count.
    devmode.ColorAdjustment.caRedGreenTint = 30;
    devmode.ColorAdjustment.caReferenceBlack = 100;
    EXPECT_EQ(HasColourAdjustments(devmode), c.expected)
        << c.red << " " << c.green << " " << c.blue << " " << c.contrast << " " << c.brightness << " "
        << c.colourfulness;
  }
}

class BkdModeSwitchTest : public winplat::testing::MachineRootTest {
 protected:
  ~BkdModeSwitchTest() override { SetEnvironmentVariableW(u"BKD_FYKMODE", nullptr); }
};

TEST_F(BkdModeSwitchTest, OnlyExactlyOnCounts) {
  struct Case {
    const char16_t* value;  // null: not set
    int expected;
  };
  const std::u16string long_value(300, u'O');
  const Case cases[] = {{u"ON", 0}, {u"on", 1}, {u"ON ", 1}, {u" ON", 1}, {u"OFF", 1},
                        {u"On", 1}, {nullptr, 1}, {long_value.c_str(), 1}};
  for (const Case& c : cases) {
    if (c.value)
      ASSERT_TRUE(SetEnvironmentVariableW(u"BKD_FYKMODE", c.value));
    else
      SetEnvironmentVariableW(u"BKD_FYKMODE", nullptr);
    EXPECT_EQ(ReadBkdModeSwitch(), c.expected)
        << (c.value ? std::string(c.value, c.value + std::char_traits<char16_t>::length(c.value)) : "(unset)");
  }
}

}  // namespace
