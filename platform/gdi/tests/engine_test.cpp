// The engine driving a graphics DLL: the fixture driver records the calls it receives and the contents
// of the objects it was handed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/modules.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "gdi/engine.h"
#include "testing/machine_root_fixture.h"

namespace {

namespace fs = std::filesystem;
using winplat::gdi::Device;
using winplat::gdi::Driver;

class EngineTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    install(u"fixturegdi.dll");
    install(u"fixturenoenable.dll");
    // Our own reference keeps the fixture loaded, so its settings hold while the engine loads it.
    module_ = LoadLibraryW((winplat::driver_folder() + u"\\fixturegdi.dll").c_str());
    ASSERT_NE(module_, nullptr);
    log_ = reinterpret_cast<const char* (*)()>(GetProcAddress(module_, "FixtureGdiLog"));
    set_ = reinterpret_cast<void (*)(const char*, ULONG)>(GetProcAddress(module_, "FixtureGdiSet"));
    reinterpret_cast<void (*)()>(GetProcAddress(module_, "FixtureGdiReset"))();
    devmode_.dmSize = sizeof(DEVMODEW);
    std::u16string form = u"A4";
    std::copy(form.begin(), form.end(), devmode_.dmFormName);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  void install(const std::u16string& name) {
    const fs::path folder = *winplat::map_path(winplat::driver_folder());
    fs::create_directories(folder);
    fs::copy_file(winplat::testing::output_dir() / winplat::to_utf8(name), folder / winplat::to_utf8(name),
                  fs::copy_options::overwrite_existing);
  }
  std::string log() const { return log_(); }
  void set(const char* key, ULONG value) { set_(key, value); }
  std::unique_ptr<Device> enable(std::shared_ptr<Driver> driver, std::string* error) {
    return Device::enable(std::move(driver), &devmode_, reinterpret_cast<HANDLE>(0x77), u"Plotter", error);
  }
  std::unique_ptr<Device> enabled_device() {
    std::string error;
    auto driver = Driver::load(u"fixturegdi.dll", &error);
    EXPECT_NE(driver, nullptr) << error;
    auto device = enable(driver, &error);
    EXPECT_NE(device, nullptr) << error;
    return device;
  }

  HMODULE module_ = nullptr;
  const char* (*log_)() = nullptr;
  void (*set_)(const char*, ULONG) = nullptr;
  DEVMODEW devmode_{};
};

TEST_F(EngineTest, DrivesTheDriverThroughAJobInWindowsOrder) {
  {
    auto device = enabled_device();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->gdi_info().ulHorzRes, 1000u);
    EXPECT_NE(device->dev_info().hpalDefault, nullptr);
    ASSERT_NE(device->surface(), nullptr);
    EXPECT_EQ(device->surface()->iType, STYPE_DEVICE);
    EXPECT_EQ(device->surface()->hdev, device->handle());
    EXPECT_EQ(device->surface()->dhpdev, device->pdev());
    EXPECT_TRUE(device->start_doc(u"Drawing 1", 17));
    EXPECT_TRUE(device->start_page());
    EXPECT_TRUE(device->send_page());
    DWORD answer = 0;
    EXPECT_EQ(device->escape(6002, 0, nullptr, sizeof(answer), &answer), 42u);
    EXPECT_EQ(answer, 0x600Du);
    device->abort();
    EXPECT_TRUE(device->send_page());
    EXPECT_TRUE(device->end_doc(ED_ABORTDOC));
  }
  EXPECT_EQ(log(),
            "DrvQueryDriverInfo\n"
            "DrvEnableDriver version=30100 size=16\n"
            "DrvEnablePDEV form=A4 device=Plotter printer=1 cPat=6 cjCaps=320 cjDevInfo=312\n"
            "DrvCompletePDEV same_hdev=1\n"
            "DrvEnableSurface\n"
            "DrvStartDoc Drawing 1 job=17 abort=0 own=1\n"
            "DrvStartPage\n"
            "DrvSendPage abort=0\n"
            "DrvEscape 6002 in=0 out=4\n"
            "DrvSendPage abort=1\n"
            "DrvEndDoc fl=1\n"
            "DrvDisableSurface\n"
            "DrvDisablePDEV\n"
            "DrvDisableDriver\n");
}

TEST_F(EngineTest, ADevmodeChangeBetweenPagesResetsThePdev) {
  auto device = enabled_device();
  ASSERT_NE(device, nullptr);
  const DHPDEV first = device->pdev();
  device->start_doc(u"Doc", 1);
  device->send_page();
  std::u16string form = u"A0";
  std::copy(form.begin(), form.end(), devmode_.dmFormName);
  std::string error;
  ASSERT_TRUE(device->reset(&devmode_, &error)) << error;
  EXPECT_NE(device->pdev(), first);
  EXPECT_EQ(device->surface()->dhpdev, device->pdev());
  const std::string text = log();
  const auto reset = text.find("DrvEnablePDEV form=A0");
  ASSERT_NE(reset, std::string::npos);
  EXPECT_EQ(text.substr(reset),
            "DrvEnablePDEV form=A0 device=Plotter printer=1 cPat=6 cjCaps=320 cjDevInfo=312\n"
            "DrvCompletePDEV same_hdev=1\n"
            "DrvResetPDEV new=Plotter\n"
            "DrvDisableSurface\n"
            "DrvDisablePDEV\n"
            "DrvEnableSurface\n");
}

TEST_F(EngineTest, ARefusedResetKeepsTheOldPdev) {
  auto device = enabled_device();
  ASSERT_NE(device, nullptr);
  const DHPDEV first = device->pdev();
  set("fail_reset", 1);
  std::string error;
  EXPECT_FALSE(device->reset(&devmode_, &error));
  EXPECT_NE(error.find("DrvResetPDEV"), std::string::npos);
  EXPECT_EQ(device->pdev(), first);
  EXPECT_TRUE(device->start_page());
}

TEST_F(EngineTest, BadDriversGiveAClearError) {
  struct Case {
    const char16_t* file;
    const char* setting;
    const char* message;
  } cases[] = {
      {u"missing.dll", nullptr, "cannot be loaded"},
      {u"fixturenoenable.dll", nullptr, "has no DrvEnableDriver"},
      {u"fixturegdi.dll", "refuse_enable", "refused DrvEnableDriver"},
      {u"fixturegdi.dll", "kernel_mode", "does not run in user mode"},
      {u"..\\fixturegdi.dll", nullptr, "not a file name"},
  };
  for (const Case& c : cases) {
    if (c.setting) set(c.setting, 1);
    std::string error;
    EXPECT_EQ(Driver::load(c.file, &error), nullptr) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    if (c.setting) set(c.setting, 0);
  }
}

TEST_F(EngineTest, ADeviceTheDriverRefusesGivesAClearError) {
  struct Case {
    const char* setting;
    const char* message;
  } cases[] = {
      {"fail_pdev", "refused DrvEnablePDEV"},
      {"fail_surface", "refused DrvEnableSurface"},
      {"no_associate", "not associated"},
  };
  std::string error;
  auto driver = Driver::load(u"fixturegdi.dll", &error);
  ASSERT_NE(driver, nullptr) << error;
  for (const Case& c : cases) {
    set(c.setting, 1);
    EXPECT_EQ(enable(driver, &error), nullptr) << c.setting;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    set(c.setting, 0);
  }
}

winplat::gdi::Brush solid(ULONG rgb, ULONG device) {
  winplat::gdi::Brush brush;
  brush.rgb = rgb;
  brush.obj.iSolidColor = device;
  return brush;
}

TEST_F(EngineTest, AFilledPathReachesTheDriverIn28Point4WithItsClipRectangles) {
  auto device = enabled_device();
  ASSERT_NE(device, nullptr);
  winplat::gdi::PathBuilder builder;
  builder.move_to({16, 16});
  builder.bezier_to({48, 8}, {72, 40}, {88, 24});
  builder.line_to({88, 200});
  builder.close_figure();
  auto path = builder.finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 10, 10}, {20, 0, 30, 10}, {0, 20, 5, 25}});
  auto brush = solid(0x0000FF, 0xFF0000);
  set("direction", CD_LEFTUP);
  EXPECT_TRUE(device->fill_path(*path, clip, brush, nullptr, 0x0D0D, FP_WINDINGMODE));
  const std::string text = log();
  const auto at = text.find("DrvFillPath");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at),
            "DrvFillPath mix=3341 options=2\n"
            "path fl=1 curves=3 [11 16,16 48,8 72,40 88,24] [a 88,200]\n"
            "clip dc=3 fc=2 count=3 batch=3 0,20,5,25 20,0,30,10 0,0,10,10\n"
            "brush solid=ff0000 rgb=0000ff\n");
}

// A fill the driver turns down, or cannot do in that fill mode, becomes a paint of the covered pixels.
TEST_F(EngineTest, AFillTheDriverCannotDoBecomesAPaintOfItsPixels) {
  struct Case {
    const char* name;
    ULONG caps;
    ULONG answer;
    FLONG mode;
    bool driver_asked;
  };
  const Case cases[] = {
      {"declined", GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL, FALSE, FP_ALTERNATEMODE, true},
      {"no winding capability", GCAPS_ALTERNATEFILL, TRUE, FP_WINDINGMODE, false},
  };
  for (const auto& c : cases) {
    reinterpret_cast<void (*)()>(GetProcAddress(module_, "FixtureGdiReset"))();
    set("caps", c.caps);
    set("fill_answer", c.answer);
    auto device = enabled_device();
    ASSERT_NE(device, nullptr);
    winplat::gdi::PathBuilder builder;  // a 3 x 2 pixel rectangle at (2, 1), in 28.4
    builder.move_to({32, 16});
    builder.line_to({80, 16});
    builder.line_to({80, 48});
    builder.line_to({32, 48});
    builder.close_figure();
    auto path = builder.finish();
    winplat::gdi::Clip clip;
    auto brush = solid(0x0000FF, 0xFF0000);
    EXPECT_TRUE(device->fill_path(*path, clip, brush, nullptr, 0x0D0D, c.mode)) << c.name;
    const std::string text = log();
    EXPECT_EQ(text.find("DrvFillPath") != std::string::npos, c.driver_asked) << c.name;
    const auto paint = text.find("DrvPaint");
    ASSERT_NE(paint, std::string::npos) << c.name;
    EXPECT_NE(text.find("2,1,5,3", paint), std::string::npos) << c.name << "\n" << text.substr(paint);
  }
}

TEST_F(EngineTest, AStrokedPathGivesClippedLines) {
  auto device = enabled_device();
  ASSERT_NE(device, nullptr);
  winplat::gdi::PathBuilder builder;
  builder.move_to({0, 80});
  builder.line_to({320, 80});
  auto path = builder.finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {{2, 0, 5, 10}, {8, 0, 12, 10}});
  auto brush = solid(0, 0);
  LINEATTRS line{};
  line.elWidth.l = 1;
  EXPECT_TRUE(device->stroke_path(*path, clip, nullptr, brush, nullptr, line, 0x0D0D));
  EXPECT_NE(log().find("clipline 0,80-320,80 style=0 2-4 8-11\n"), std::string::npos) << log();
}

TEST_F(EngineTest, APatternBrushReachesDrvRealizeBrushOnce) {
  auto device = enabled_device();
  ASSERT_NE(device, nullptr);
  winplat::gdi::Brush brush;
  brush.obj.iSolidColor = 0xFFFFFFFF;
  brush.hatch = HS_HORIZONTAL;
  brush.pattern = device->hatch_surface(HS_HORIZONTAL);
  ASSERT_NE(brush.pattern, nullptr);
  ULONG colors[] = {0x00FFFFFF, 0x000000FF};
  HPALETTE mono = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
  auto xlate = winplat::gdi::make_xlate(winplat::gdi::palette_object(mono),
                                        winplat::gdi::palette_object(device->dev_info().hpalDefault));
  brush.xlate = &xlate->obj;
  winplat::gdi::Clip clip;
  winplat::gdi::set_trivial(clip, {0, 0, 1000, 800});
  EXPECT_TRUE(device->paint(clip, brush, nullptr, 0x0D0D));
  EXPECT_TRUE(device->paint(clip, brush, nullptr, 0x0D0D));  // realized already
  EXPECT_EQ(log().substr(log().find("DrvPaint")),
            "DrvPaint\n"
            "clip dc=0 fc=1 count=1 batch=1 0,0,1000,800\n"
            "DrvRealizeBrush hatch=0 target=1 mask=0 pattern=8x8 fmt=1 rows=000000ff00000000 "
            "xlate0=ffffff xlate1=ff0000\n"
            "brush pattern realized=hatch0\n"
            "DrvPaint\n"
            "clip dc=0 fc=1 count=1 batch=1 0,0,1000,800\n"
            "brush pattern realized=hatch0\n");
  EngDeletePalette(mono);
}

TEST_F(EngineTest, OnlyHookedDrawingReachesTheDriver) {
  set("hooks", HOOK_FILLPATH);
  auto device = enabled_device();
  ASSERT_NE(device, nullptr);
  auto path = winplat::gdi::PathBuilder().finish();
  winplat::gdi::Clip clip;
  winplat::gdi::set_trivial(clip, {0, 0, 1000, 800});
  auto brush = solid(0, 0);
  LINEATTRS line{};
  RECTL target{1, 2, 3, 4};
  const ULONG uniq = device->surface()->iUniq;
  // The engine draws what is not hooked itself; every drawing moves the surface's change counter on.
  EXPECT_TRUE(device->stroke_path(*path, clip, nullptr, brush, nullptr, line, 0x0D0D));
  EXPECT_TRUE(device->paint(clip, brush, nullptr, 0x0D0D));
  EXPECT_TRUE(device->bit_blt(nullptr, nullptr, clip, nullptr, &target, nullptr, nullptr, &brush, nullptr, 0xF0F0));
  EXPECT_TRUE(device->fill_path(*path, clip, brush, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  EXPECT_EQ(device->engine_drawn(), 3);
  EXPECT_GE(device->surface()->iUniq, uniq + 4);
  EXPECT_EQ(log().find("DrvStrokePath"), std::string::npos);
  EXPECT_EQ(log().find("DrvPaint"), std::string::npos);
  EXPECT_EQ(log().find("DrvBitBlt"), std::string::npos);
  EXPECT_NE(log().find("DrvFillPath"), std::string::npos);
}

TEST_F(EngineTest, TextReachesTheDriverInTheGlyphFormItAskedFor) {
  auto device = enabled_device();
  ASSERT_NE(device, nullptr);
  std::string error;
  auto font = winplat::gdi::open_font({u"DejaVu Sans", 40, 400, false, 600}, &error);
  ASSERT_NE(font, nullptr) << error;
  winplat::gdi::Clip clip;
  winplat::gdi::set_trivial(clip, {0, 0, 1000, 800});
  auto fore = solid(0, 0);
  for (ULONG mode : {FO_GLYPHBITS, FO_PATHOBJ}) {
    set("glyph_mode", mode);
    auto text = winplat::gdi::make_text(*font, u"Hi", POINTL{10, 100});
    EXPECT_TRUE(device->text_out(*text, clip, nullptr, nullptr, fore, nullptr, nullptr, 0x0D0D));
    const GLYPHDATA* h = winplat::gdi::glyph_data(*font, mode, text->positions[0].hg);
    ASSERT_NE(h, nullptr);
    const std::string expected =
        mode == FO_PATHOBJ ? ":curves=" + std::to_string(h->gdf.ppo->cCurves)
                           : ":" + std::to_string(h->gdf.pgb->sizlBitmap.cx) + "x" +
                                 std::to_string(h->gdf.pgb->sizlBitmap.cy);
    EXPECT_NE(log().find("DrvTextOut glyphs=2 type=4 " + std::to_string(text->positions[0].hg) + "@10,100" +
                         expected),
              std::string::npos)
        << log();
  }
}

}  // namespace
