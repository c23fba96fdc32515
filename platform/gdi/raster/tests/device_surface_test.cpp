// Drawing on a surface the driver owns: the engine reads it back and delivers through DrvCopyBits,
// halftones in the device's halftone format, and hands split blits back to DrvBitBlt.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/modules.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "gdi/engine.h"
#include "gdi/raster/span_paint.h"
#include "gdi/raster/tests/ascii_bitmap.h"
#include "testing/machine_root_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace raster_test;
using winplat::gdi::Brush;
using winplat::gdi::Device;
using winplat::gdi::Driver;

// The fixture copies the rasterfixture driver into the driver folder and loads it itself to reach
// its test exports: log, settings, page and reset. It resets the fixture's state before each test.
class DeviceSurfaceTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const fs::path folder = *winplat::map_path(winplat::driver_folder());
    fs::create_directories(folder);
    fs::copy_file(winplat::testing::output_dir() / "rasterfixture.dll", folder / "rasterfixture.dll",
                  fs::copy_options::overwrite_existing);
    // Our own reference keeps the fixture loaded, so its settings hold while the engine loads it.
    module_ = LoadLibraryW((winplat::driver_folder() + u"\\rasterfixture.dll").c_str());
    ASSERT_NE(module_, nullptr);
    log_ = reinterpret_cast<const char* (*)()>(GetProcAddress(module_, "RasterFixtureLog"));
    set_ = reinterpret_cast<void (*)(const char*, ULONG)>(GetProcAddress(module_, "RasterFixtureSet"));
    page_ = reinterpret_cast<SURFOBJ* (*)()>(GetProcAddress(module_, "RasterFixturePage"));
    // Clears the fixture's log and settings, so each test starts from the same state.
    reinterpret_cast<void (*)()>(GetProcAddress(module_, "RasterFixtureReset"))();
  }
  void TearDown() override {
    // The device is disabled before the test drops its library reference.
    device_.reset();
    if (module_) FreeLibrary(module_);
  }
  // Loads the driver through the engine and enables a device on it. It returns null after a failed
  // expectation if either step fails, so callers assert on the result.
  SURFOBJ* device_surface() {
    std::string error;
    auto driver = Driver::load(u"rasterfixture.dll", &error);
    EXPECT_NE(driver, nullptr) << error;
    DEVMODEW devmode{};
    devmode.dmSize = sizeof(devmode);
    device_ = Device::enable(driver, &devmode, nullptr, u"Plotter", &error);
    EXPECT_NE(device_, nullptr) << error;
    return device_ ? device_->surface() : nullptr;
  }
  std::string log() const { return log_(); }
  // The page's top-left corner as the driver keeps it.
  Rows page(LONG width, LONG height) const {
    Rows rows;
    const auto view = *winplat::gdi::raster::pixel_view(page_());
    for (LONG y = 0; y < height; ++y) {
      std::string row;
      for (LONG x = 0; x < width; ++x) row += colour_legend().character(view.get(x, y));
      rows.push_back(row);
    }
    return rows;
  }
  // Writes the driver's page directly, without the engine, to give a known background before
  // drawing.
  void fill_page(const Rows& rows) const {
    const auto view = *winplat::gdi::raster::pixel_view(page_());
    for (LONG y = 0; y < static_cast<LONG>(rows.size()); ++y)
      for (LONG x = 0; x < static_cast<LONG>(rows[y].size()); ++x) view.set(x, y, colour_legend().value(rows[y][x]));
  }

  HMODULE module_ = nullptr;
  const char* (*log_)() = nullptr;
  void (*set_)(const char*, ULONG) = nullptr;
  SURFOBJ* (*page_)() = nullptr;
  std::unique_ptr<Device> device_;
};

TEST_F(DeviceSurfaceTest, AHalftoneStretchIsDitheredInTheDevicesFormatAndDeliveredOnce) {
  struct Case {
    ULONG ht_format;
    const char* delivery;
  };
  const Case cases[] = {
      {HT_FORMAT_4BPP, "DrvCopyBits to=device from=bitmap fmt=2 rect=1,0,5,2 at=0,0 clip=1 xlate=1\n"},
      {HT_FORMAT_1BPP, "DrvCopyBits to=device from=bitmap fmt=1 rect=1,0,5,2 at=0,0 clip=1 xlate=1\n"},
  };
  for (const Case& c : cases) {
    // The setting is read when the next device is enabled, so it is set before device_surface.
    set_("ht_format", c.ht_format);
    SURFOBJ* device = device_surface();
    ASSERT_NE(device, nullptr);
    const ULONG before = device->iUniq;
    TestBitmap grey(BMF_24BPP, {"h"}, colour_legend());
    // A 1 x 1 grey pixel, 0x808080, is stretched over x 1 to 4 on rows 0 and 1. Its level of 128
    // gives 128 * 32 = 4096, which exceeds (2m + 1) * 255 for m up to 7, so half the matrix cells
    // are on; this alternates "#." and shifts by one each row.
    RECTL target{1, 0, 5, 2}, source{0, 0, 1, 1};
    POINTL origin{0, 0};
    ASSERT_TRUE(EngStretchBlt(device, grey.so(), nullptr, nullptr, nullptr, nullptr, &origin, &target, &source,
                              nullptr, HALFTONE));
    // Nothing shows through, so nothing is read back; the dither stays anchored at the device's origin.
    EXPECT_EQ(log(), c.delivery);
    // Column 0, column 5 and row 2 lie outside the target rectangle and stay white.
    EXPECT_EQ(page(6, 3), (Rows{".#.#..", "..#.#.", "......"}));
    EXPECT_GT(device->iUniq, before);
    // The device is disabled and the fixture reset, so the next case enables a fresh device with
    // its own halftone format.
    device_.reset();
    reinterpret_cast<void (*)()>(GetProcAddress(module_, "RasterFixtureReset"))();
  }
}

TEST_F(DeviceSurfaceTest, AMaskedHalftoneReadsTheDeviceBackFirst) {
  SURFOBJ* device = device_surface();
  ASSERT_NE(device, nullptr);
  fill_page({"gggg", "gggg"});
  TestBitmap red(BMF_24BPP, {"rr", "rr"}, colour_legend());
  // Only the two mask pixels set to 1 take red. The first logged call reads the device into a
  // bitmap in the halftone format before delivery, so the pixels with mask 0 keep their green.
  TestBitmap mask(BMF_1BPP, {"10", "01"});
  RECTL target{0, 0, 2, 2}, source{0, 0, 2, 2};
  POINTL origin{0, 0};
  ASSERT_TRUE(EngStretchBlt(device, red.so(), mask.so(), nullptr, nullptr, nullptr, &origin, &target, &source, &origin,
                            HALFTONE));
  EXPECT_EQ(log(),
            "DrvCopyBits to=bitmap fmt=2 from=device rect=0,0,2,2 at=0,0 clip=-1 xlate=1\n"
            "DrvCopyBits to=device from=bitmap fmt=2 rect=0,0,2,2 at=0,0 clip=1 xlate=1\n");
  EXPECT_EQ(page(4, 2), (Rows{"rggg", "grgg"}));
}

// Rop 0xF0CC uses the source where the mask is 1 and the pattern where it is 0. The driver
// receives two single-rop blits without a mask, each with its own clip.
TEST_F(DeviceSurfaceTest, BlitsWithTwoRopsGoBackToTheDriverInTwoParts) {
  SURFOBJ* device = device_surface();
  ASSERT_NE(device, nullptr);
  TestBitmap source(BMF_24BPP, {"rrrr"}, colour_legend());
  TestBitmap mask(BMF_1BPP, {"1010"});
  Brush black;
  black.obj.iSolidColor = 0;
  black.target = device;
  // Target x 2 to 5 on row 1; mask bits "1010" give "r#r#".
  RECTL target{2, 1, 6, 2};
  POINTL from{0, 0};
  ASSERT_TRUE(EngBitBlt(device, source.so(), mask.so(), nullptr, nullptr, &target, &from, &from, &black.obj, nullptr,
                        0xF0CC));
  EXPECT_EQ(log(),
            "DrvBitBlt rop=cccc mask=0 clip=3\n"
            "DrvBitBlt rop=f0f0 mask=0 clip=3\n");
  EXPECT_EQ(page(7, 2), (Rows{".......", "..r#r#."}));
}

TEST_F(DeviceSurfaceTest, ASingleRopBlitReadsBackOnlyWhenItUsesTheDestination) {
  struct Case {
    ROP4 rop;
    const char* log;
    Rows expected;
  };
  const Case cases[] = {
      {0x6666,
       "DrvCopyBits to=bitmap fmt=5 from=device rect=0,0,3,1 at=1,2 clip=-1 xlate=0\n"
       "DrvCopyBits to=device from=bitmap fmt=5 rect=1,2,4,3 at=0,0 clip=1 xlate=0\n",
       {".....", ".....", ".ccc."}},
      {0xCCCC, "DrvCopyBits to=device from=bitmap fmt=5 rect=1,2,4,3 at=0,0 clip=1 xlate=0\n",
       {".....", ".....", ".rrr."}},
  };
  for (const Case& c : cases) {
    SURFOBJ* device = device_surface();
    ASSERT_NE(device, nullptr);
    TestBitmap source(BMF_24BPP, {"rrr"}, colour_legend());
    RECTL target{1, 2, 4, 3};
    POINTL from{0, 0};
    ASSERT_TRUE(EngBitBlt(device, source.so(), nullptr, nullptr, nullptr, &target, &from, nullptr, nullptr, nullptr,
                          c.rop));
    EXPECT_EQ(log(), c.log) << std::hex << c.rop;
    EXPECT_EQ(page(5, 3), c.expected);
    device_.reset();
    reinterpret_cast<void (*)()>(GetProcAddress(module_, "RasterFixtureReset"))();
  }
}

TEST_F(DeviceSurfaceTest, CopiesFromTheDeviceReadItThroughDrvCopyBits) {
  SURFOBJ* device = device_surface();
  ASSERT_NE(device, nullptr);
  fill_page({"...bg"});
  TestBitmap target(BMF_24BPP, {"##"}, colour_legend(), false);
  RECTL rect{0, 0, 2, 1};
  POINTL from{3, 0};
  // Source point (3,0) reads the page's pixels 3 and 4, 'b' and 'g', into the bottom-up bitmap.
  ASSERT_TRUE(EngCopyBits(target.so(), device, nullptr, nullptr, &rect, &from));
  EXPECT_EQ(log(), "DrvCopyBits to=bitmap fmt=5 from=device rect=0,0,2,1 at=3,0 clip=-1 xlate=0\n");
  EXPECT_EQ(target.rows(colour_legend()), Rows{"bg"});
}

TEST_F(DeviceSurfaceTest, SpansOnTheDeviceAreDeliveredThroughTheirOwnShape) {
  SURFOBJ* device = device_surface();
  ASSERT_NE(device, nullptr);
  Brush red;
  red.rgb = 0x0000FF;
  // Each span is a row, a start and an end, with the end excluded: row 0 gets x 1 to 2 and row 1
  // gets x 0 to 1. They are delivered in one DrvCopyBits over their bounding rectangle, with a
  // clip that keeps the spans' shape.
  ASSERT_TRUE(winplat::gdi::paint_spans(device, {{0, 1, 3}, {1, 0, 2}}, red, nullptr, 0x0D0D));
  EXPECT_EQ(log(), "DrvCopyBits to=device from=bitmap fmt=5 rect=0,0,3,2 at=0,0 clip=3 xlate=0\n");
  EXPECT_EQ(page(4, 2), (Rows{".rr.", "rr.."}));
}

TEST_F(DeviceSurfaceTest, HatchBrushesUseTheDevicesHatchSurfacesAlignedToTheBrushOrigin) {
  SURFOBJ* device = device_surface();
  ASSERT_NE(device, nullptr);
  TestBitmap band(BMF_24BPP, Rows(4, "gggg"), colour_legend());
  Brush hatch;
  // A solid colour of 0xFFFFFFFF marks the brush as not solid, so its hatch is drawn in rgb.
  hatch.obj.iSolidColor = 0xFFFFFFFF;
  hatch.rgb = 0x0000FF;
  hatch.hatch = HS_HORIZONTAL;
  hatch.target = device;
  // With the brush origin at y = 1, the horizontal hatch lines fall on rows 0 and 2 of the band.
  const POINTL origin{0, 1};
  ASSERT_TRUE(winplat::gdi::paint_spans(band.so(), {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}}, hatch, &origin,
                                        0x0B0D));
  EXPECT_EQ(band.rows(colour_legend()), (Rows{"rrrr", "gggg", "rrrr", "gggg"}));
}

TEST_F(DeviceSurfaceTest, ACopyTheDriverHandsBackUnchangedIsRefusedInsteadOfLooping) {
  // The hand_back setting makes the fixture's DrvCopyBits give the call back unchanged. The engine
  // logs a single delivery, returns ERROR_NOT_SUPPORTED and leaves the page white.
  set_("hand_back", 1);
  SURFOBJ* device = device_surface();
  ASSERT_NE(device, nullptr);
  TestBitmap source(BMF_24BPP, {"rr"}, colour_legend());
  RECTL target{0, 0, 2, 1};
  POINTL from{0, 0};
  SetLastError(0);
  EXPECT_FALSE(EngCopyBits(device, source.so(), nullptr, nullptr, &target, &from));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(log(), "DrvCopyBits to=device from=bitmap fmt=5 rect=0,0,2,1 at=0,0 clip=1 xlate=0\n");
  EXPECT_EQ(page(2, 1), Rows{".."});
}

}  // namespace
