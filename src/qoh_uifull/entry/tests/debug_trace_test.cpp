#include "settings/debug_trace.h"

#include <gtest/gtest.h>

#include <string>

#include "base/trace.h"
#include "testing/machine_root_fixture.h"

namespace {

class DebugTraceTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { winplat::trace::enable(true); }
  static std::u16string LastLine() {
    const auto lines = winplat::trace::read_all();
    return lines.empty() ? u"<none>" : lines.back();
  }
};

TEST_F(DebugTraceTest, LineWithItsValues) {
  DebugTrace("----->DrvDeviceCapabilities - %s %d", "DC_PAPERS", 7);
  EXPECT_EQ(LastLine(), u"----->DrvDeviceCapabilities - DC_PAPERS 7");
  DebugTrace("Caf\xE9");  // the ANSI code page
  EXPECT_EQ(LastLine(), u"Café");
}

TEST_F(DebugTraceTest, FormatCutTo255AndLineTo767Characters) {
  DebugTrace("%s", std::string(1000, 'x').c_str());
  EXPECT_EQ(LastLine(), std::u16string(767, u'x'));
  const std::string longFormat = std::string(260, 'a') + "%d";
  DebugTrace(longFormat.c_str(), 5);  // the cut format has no placeholder left
  EXPECT_EQ(LastLine(), std::u16string(255, u'a'));
}

}  // namespace
