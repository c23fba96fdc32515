// The page set-up's stamp extension and unsigned formatter, and the way back from PCL to HP-GL/2.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/winerror.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"
#include "raster_device.h"
#include "registry/registry.h"
#include "spooler/winspool.h"
#include "testing/printer_data.h"
#include "testing/standins/standin_files.h"

namespace {

using raster_testing::Bytes;

class PageServices : public raster_testing::RasterDeviceTest {
 protected:
  void SetUp() override {
    motor_testing::DeviceOptions options;
    options.ui_module = motor_testing::UiModule::kStandIn;
    StartDevice(options);
  }
  void SetDword(const char16_t* name, DWORD value) {
    EXPECT_EQ(motor_testing::SetPrinterDword(pdev()->PrinterHandle, name, value), static_cast<DWORD>(ERROR_SUCCESS));
  }
};

TEST_F(PageServices, StampExtendsThePlotLengthAtOneEdge) {
  struct Case {
    const char* what;
    std::int32_t stamp_exists;
    bool text;
    DWORD position, points;
    short orientation;
    std::int32_t extra, leading;
  };
  const Case cases[] = {
      {"10 points", 1, true, 1, 10, DMORIENT_PORTRAIT, 10583, 0},
      {"18 points, landscape at position 1", 1, true, 1, 18, DMORIENT_LANDSCAPE, 19050, 1},
      {"portrait at position 3", 1, true, 3, 12, DMORIENT_PORTRAIT, 12700, 1},
      {"landscape at position 3", 1, true, 3, 12, DMORIENT_LANDSCAPE, 12700, 0},
      {"9 points is too small", 1, true, 1, 9, DMORIENT_PORTRAIT, 0, 0},
      {"19 points is too large", 1, true, 3, 19, DMORIENT_PORTRAIT, 0, 0},
      {"position 2 adds nothing", 1, true, 2, 12, DMORIENT_PORTRAIT, 0, 0},
      {"no stamp text", 1, false, 1, 12, DMORIENT_PORTRAIT, 0, 0},
      {"no stamp on the job", 0, true, 1, 12, DMORIENT_LANDSCAPE, 0, 0},
  };
  for (const Case& c : cases) {
    pdev()->DevMode.StampExist = c.stamp_exists;
    pdev()->DevMode.dmPublic.dmOrientation = c.orientation;
    SetDword(u"STPOS", c.position);
    SetDword(u"STFS", c.points);
    if (c.text) {
      motor_testing::standins::SetAnswer("GetStampPPText", "Approved %Date%");
    } else {
      motor_testing::standins::ClearAnswer("GetStampPPText");
    }
    std::int32_t extra = -1, leading = -1;
    GetStampOffset(pdev(), &extra, &leading);
    EXPECT_EQ(extra, c.extra) << c.what;
    EXPECT_EQ(leading, c.leading) << c.what;
  }
}

TEST_F(PageServices, UnsignedFormatterWritesEveryFormAndStopsAtTheEnd) {
  struct Case {
    const char* format;
    std::uint32_t a, b;
    std::string text;
  };
  const Case cases[] = {
      {"PS#d,#d", 4000000000u, 7, "PS4000000000,7"},
      {"#f;#F", 24, 23, "2;" + Bytes({192})},  // (23 / 8 + 1) / 2 = 1, encoded as 192
      {"#l#L", 63, 64, "63" + Bytes({63, 192})},
      {"#x", 5, 0, "5"},
      {"AB#", 5, 0, "AB"},
      {"no numbers", 1, 2, "no numbers"},
  };
  for (const Case& c : cases) {
    FormatCommandUnsigned(pdev(), c.format, c.a, c.b);
    EXPECT_EQ(TakeOutput(), c.text) << c.format;
  }
  pdev()->Flags |= kJobFailed;
  EXPECT_LT(FormatCommandUnsigned(pdev(), "PS#d", 1u), 0);
  pdev()->Flags &= ~kJobFailed;
}

TEST_F(PageServices, LeavingPclPopsThePaletteAndForgetsBothSlots) {
  struct Case {
    bool pending, push;
    std::string text;
  };
  const Case cases[] = {
      {false, true, ""},
      {true, true, "\033*p1P\033%0B"},
      {true, false, "\033%0B"},
  };
  for (const Case& c : cases) {
    PDEV& device = *pdev();
    device.PalettePending = c.pending ? 1 : 0;
    if (c.push) {
      device.Definition->PFlags |= kPlotPalettePush;
    } else {
      device.Definition->PFlags &= ~kPlotPalettePush;
    }
    device.PaletteSelect = 0;
    device.PaletteAdjustOff = 1;
    device.PaletteA.Count = 2;
    device.PaletteB.Count = 16;
    device.Flags &= ~kInputWindowSet;
    LeavePclMode(&device);
    EXPECT_EQ(TakeOutput(), c.text);
    EXPECT_EQ(device.PalettePending, 0u);
    const bool forgotten = c.pending && c.push;
    EXPECT_EQ(device.PaletteSelect, forgotten ? 1u : 0u);
    EXPECT_EQ(device.PaletteAdjustOff, forgotten ? 0u : 1u);
    EXPECT_EQ(device.PaletteA.Count, forgotten ? 0u : 2u);
    EXPECT_EQ(device.PaletteB.Count, forgotten ? 0u : 16u);
  }
  // An input window set during the images is reset on the way out.
  pdev()->PalettePending = 1;
  pdev()->Flags |= kInputWindowSet;
  pdev()->SegmentMode = 0;
  LeavePclMode(pdev());
  EXPECT_TRUE(TakeOutput().ends_with("\033%0BIW"));
  EXPECT_FALSE(pdev()->Flags & kInputWindowSet);
}

}  // namespace
