// The built driver behind the graphics engine: an application prints a page with lines and a filled
// rectangle on a printer whose driver is jivfyk.dll, in vector mode and in raster mode; raster pages decode to
// the engine's own rendering of the same drawing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "driver_devmode.h"
#include "gdi/banding/page_renderer.h"
#include "gdi/engine.h"
#include "gdi/wingdi.h"
#include "spooler/winspool.h"
#include "testing/engine_bitmap.h"
#include "print_decoders/hpgl_decoder.h"
#include "testing/machine_root_fixture.h"
#include "print_decoders/pcl_decoder.h"
#include "testing/test_printers.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kDriver[] = u"Motor Engine Driver";
constexpr char16_t kPrinter[] = u"Motor Engine Plotter";

std::u16string Built(const std::string& name) {
  return winplat::to_windows_path(winplat::testing::output_dir() / name);
}

class PrintThroughEngineTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const fs::path staging = root() / "c" / "staging";
    fs::create_directories(staging);
    fs::create_directories(root() / "c" / "plots");
    std::ofstream(staging / "jivfykengine.dat") << "definition";
    const winplat::testing::TestDriver driver{kDriver, Built("jivfyk.dll"), u"C:\\staging\\jivfykengine.dat",
                                              Built("jivfykmui.dll")};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
    HANDLE printer = winplat::testing::add_test_printer(kPrinter, kDriver);
    ASSERT_NE(printer, nullptr) << GetLastError();
    ASSERT_TRUE(LoadDefaults(printer));
    ClosePrinter(printer);
  }

  bool LoadDefaults(HANDLE printer) {
    HMODULE ui = LoadLibraryW(Built("jivfykmui.dll").c_str());
    if (!ui) return false;
    using GetDefaultDevModeFunction = int (*)(HANDLE, DEVMODEW*);
    auto get_defaults = reinterpret_cast<GetDefaultDevModeFunction>(GetProcAddress(ui, "GetDefaultDevMode"));
    const int filled = get_defaults ? get_defaults(printer, &devmode_->dmPublic) : 0;
    FreeLibrary(ui);
    return filled != 0;
  }

  using Drawing = std::function<void(HDC)>;

  // Prints one page and answers the bytes that reached the document's output file; the page's size in
  // device pixels goes to *size when asked.
  std::string PrintPage(bool raster, const Drawing& draw = LinesAndRectangle, SIZE* size = nullptr) {
    devmode_->OutputMode = raster ? 1 : 0;
    devmode_->Resolution = 150;
    HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, &devmode_->dmPublic);
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (!dc) return {};
    if (size) *size = SIZE{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    const std::u16string file = std::u16string(u"C:\\plots\\") + (raster ? u"raster" : u"vector") + u".plt";
    DOCINFOW info{sizeof(DOCINFOW), u"Engine page", file.c_str(), nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0) << GetLastError();
    EXPECT_GT(StartPage(dc), 0) << GetLastError();
    draw(dc);
    EXPECT_GT(EndPage(dc), 0) << GetLastError();
    EXPECT_GT(EndDoc(dc), 0) << GetLastError();
    EXPECT_TRUE(DeleteDC(dc));
    std::ifstream in(root() / "c" / "plots" / (raster ? "raster.plt" : "vector.plt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void LinesAndRectangle(HDC dc) {
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    EXPECT_TRUE(MoveToEx(dc, 100, 100, nullptr));
    EXPECT_TRUE(LineTo(dc, 600, 100));
    EXPECT_TRUE(LineTo(dc, 600, 500));
    EXPECT_TRUE(Rectangle(dc, 200, 200, 400, 350));
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
  }

  std::unique_ptr<DriverDevMode> devmode_ = std::make_unique<DriverDevMode>();
};

constexpr char kPageStart[] = "\033%0BINBP5,1";
constexpr char kRasterResolution[] = "\033*t150R";
constexpr char kPageEnd[] = "PUPG;\n";

TEST_F(PrintThroughEngineTest, VectorPageCarriesSetUpVectorsAndPageEnd) {
  const std::string out = PrintPage(false);
  const std::size_t start = out.find(kPageStart);
  ASSERT_NE(start, std::string::npos) << out.size();
  EXPECT_NE(out.find(kRasterResolution, start), std::string::npos);
  const std::size_t end = out.rfind(kPageEnd);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(start, end);
  const std::string page = out.substr(start, end - start);
  EXPECT_NE(page.find("PE"), std::string::npos) << "lines as encoded polylines";
  EXPECT_NE(page.find("FP"), std::string::npos) << "the rectangle filled";
  EXPECT_EQ(page.find("\033*b"), std::string::npos) << "no raster rows";
}

TEST_F(PrintThroughEngineTest, RasterPageCarriesSetUpRowsAndPageEnd) {
  const std::string out = PrintPage(true);
  const std::size_t start = out.find(kPageStart);
  ASSERT_NE(start, std::string::npos) << out.size();
  const std::size_t end = out.rfind(kPageEnd);
  ASSERT_NE(end, std::string::npos);
  const std::string page = out.substr(start, end - start);
  const std::size_t rows = page.find("\033*r1A");
  EXPECT_NE(rows, std::string::npos) << "a raster block";
  EXPECT_NE(page.find("\033*b", rows), std::string::npos) << "raster rows";
  EXPECT_NE(page.find("\033*rC", rows), std::string::npos) << "the block closed";
  EXPECT_NE(page.find("\033%0B", page.find("\033*rC", rows)), std::string::npos) << "back to HP-GL/2";
}

// No clipping beyond the page itself.
winplat::gdi::Clip WholePage() {
  winplat::gdi::Clip clip;
  winplat::gdi::set_trivial(clip, {0, 0, 1 << 20, 1 << 20});
  return clip;
}

// A 24-bit picture drawn onto a canvas as a source copy at (x, y).
void DrawPicture(const motor_testing::EngineBitmap& picture, winplat::gdi::Canvas& canvas, LONG x, LONG y) {
  winplat::gdi::Clip whole = WholePage();
  SURFOBJ* surface = picture.so();
  RECTL target{x, y, x + surface->sizlBitmap.cx, y + surface->sizlBitmap.cy};
  POINTL from{0, 0};
  EXPECT_TRUE(canvas.bit_blt(surface, nullptr, whole, nullptr, &target, &from, nullptr, nullptr, nullptr, 0xCCCC));
}

void LineArt(winplat::gdi::Canvas& canvas) {
  winplat::gdi::Clip whole = WholePage();
  winplat::gdi::Brush red;
  red.rgb = 0x0000FF;
  red.obj.iSolidColor = 0xFF0000;
  winplat::gdi::PathBuilder triangle;  // 28.4
  triangle.move_to({100 * 16, 80 * 16});
  triangle.line_to({500 * 16, 130 * 16});
  triangle.line_to({220 * 16, 460 * 16});
  triangle.close_figure();
  EXPECT_TRUE(canvas.fill_path(*triangle.finish(), whole, red, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  winplat::gdi::Brush black;
  winplat::gdi::PathBuilder line;
  line.move_to({30 * 16, 600 * 16});
  line.line_to({900 * 16, 650 * 16});
  LINEATTRS cosmetic{};
  cosmetic.elWidth.l = 1;
  EXPECT_TRUE(canvas.stroke_path(*line.finish(), whole, nullptr, black, nullptr, cosmetic, 0x0D0D));
}

TEST_F(PrintThroughEngineTest, RasterPagesDecodeToTheEnginesOwnRendering) {
  motor_testing::EngineBitmap gradient(256, 64);
  gradient.Paint([](LONG x, LONG y) { return std::uint32_t(x) << 16 | std::uint32_t(y * 4) << 8 | (255 - x); });
  motor_testing::EngineBitmap noise(97, 61);
  std::uint32_t seed = 12345;
  noise.Paint([&seed](LONG, LONG) { return (seed = seed * 1664525u + 1013904223u) >> 8; });
  struct Case {
    const char* name;
    std::function<void(winplat::gdi::Canvas&)> draw;
  };
  const Case cases[] = {
      {"white", [](winplat::gdi::Canvas&) {}},
      {"line art", LineArt},
      {"gradient", [&](winplat::gdi::Canvas& d) { DrawPicture(gradient, d, 40, 300); }},
      {"dithered noise", [&](winplat::gdi::Canvas& d) { DrawPicture(noise, d, 700, 90); }},
  };
  devmode_->OutputMode = 1;
  devmode_->Resolution = 150;
  devmode_->dmPublic.dmColor = DMCOLOR_COLOR;
  devmode_->Color = 0;
  std::string error;
  const auto driver = winplat::gdi::Driver::load(u"jivfyk.dll", &error);
  ASSERT_NE(driver, nullptr) << error;
  for (const Case& c : cases) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, nullptr));
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"Engine page"), const_cast<LPWSTR>(u"C:\\plots\\engine.plt"), nullptr};
    const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(job, 0u);
    auto device = winplat::gdi::Device::enable(driver, &devmode_->dmPublic, printer, kPrinter, &error);
    ASSERT_NE(device, nullptr) << error;
    ASSERT_TRUE(device->start_doc(u"Engine page", job));
    ASSERT_TRUE(device->start_page());
    c.draw(*device);
    ASSERT_TRUE(device->send_page());
    ASSERT_TRUE(device->end_doc(0));
    const SIZE size{static_cast<LONG>(device->gdi_info().ulHorzRes), static_cast<LONG>(device->gdi_info().ulVertRes)};
    device.reset();
    ASSERT_TRUE(EndDocPrinter(printer)) << GetLastError();
    ClosePrinter(printer);
    std::ifstream in(root() / "c" / "plots" / "engine.plt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The engine alone draws the same page.
    winplat::gdi::PageRecording recording(size);
    c.draw(recording);
    const auto rendered = winplat::gdi::RenderedPage::render(recording, &error);
    ASSERT_NE(rendered, nullptr) << c.name << ": " << error;

    const motor_testing::PrintData data = motor_testing::DecodePrintData(bytes, true);
    // The page's rows, wherever the page set-up left the raster origin.
    const auto& rows = data.raster.rows();
    const motor_testing::RgbImage printed = motor_testing::RenderRaster(
        data.raster, size.cx, size.cy, rows.empty() ? 0 : rows.front().page, rows.empty() ? 0 : rows.front().origin);
    std::size_t differences = 0, drawn = 0;
    LONG first_x = -1, first_y = -1;
    for (LONG y = 0; y < size.cy; ++y)
      for (LONG x = 0; x < size.cx; ++x) {
        const auto rgb = printed.At(x, y);
        const ULONG decoded = ULONG{rgb[0]} << 16 | ULONG{rgb[1]} << 8 | rgb[2];
        if (decoded != 0xFFFFFF) ++drawn;
        if (decoded != rendered->pixel(x, y) && differences++ == 0) first_x = x, first_y = y;
      }
    EXPECT_EQ(differences, 0u) << c.name << ": first at " << first_x << "," << first_y;
    EXPECT_EQ(drawn > 0, std::string(c.name) != "white") << c.name;
  }
}

}  // namespace
