// End to end: the host program, as its own process, plots drawings through jivgdi91.hdi on a printer of the
// package's own driver in raster mode. A large format-8 image decodes from the print data to what the engine
// itself draws for the same image at the same scale; a drawing of every kind of element (vectors, transparent,
// bitonal and clipped images, embedded objects, an image left to the kit, a DCI image) plots without an error
// and shows its images where they belong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cad/host/pattern_image.h"
#include "device/quality_factors.h"
#include "device/tests/real_driver_printer.h"
#include "print_decoders/hpgl_decoder.h"
#include "print_decoders/pcl_decoder.h"
#include "testing/peer_process.h"
#include "ui/compstui.h"
#include "ui/winuser.h"

namespace {

namespace fs = std::filesystem;

using winplat::cad_host::Pattern;
using winplat::cad_host::PatternImage;

// The image: 2300 x 3200 pixels at (40, 40) from the page's top-left corner. The driver's DC stretches
// bitmaps, so the image, drawn at its own size, is asked for at the driver's lower raster factor and each of
// its bands is stretched onto the page.
constexpr int kLeft = 40;
constexpr int kTop = 40;
constexpr int kWidth = 2300;
constexpr int kHeight = 3200;

class PlotEndToEndTest : public jiv_gdi::testing::RealDriverTest {
 protected:
  // Raster output at 150 dpi without colour changes on ISO A2, as the printer's default settings.
  void UseRasterA2() {
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &access));
    std::vector<BYTE> storage(sizeof(DriverDevMode));
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(kPrinter),
                                  reinterpret_cast<DEVMODEW*>(storage.data()), nullptr, DM_OUT_BUFFER),
              IDOK);
    auto* devmode = reinterpret_cast<DriverDevMode*>(storage.data());
    devmode->OutputMode = 1;
    devmode->Resolution = 150;
    devmode->Color = 0;
    devmode->dmPublic.dmColor = DMCOLOR_COLOR;
    devmode->dmPublic.dmPaperSize = static_cast<short>(PaperId(4200, 5940));
    devmode->dmPublic.dmFields |= DM_PAPERSIZE | DM_COLOR;
    PRINTER_INFO_8W info{&devmode->dmPublic};
    EXPECT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
    ClosePrinter(printer);
  }

  static WORD PaperId(LONG width, LONG length) {
    const int count = DeviceCapabilitiesW(kPrinter, nullptr, DC_PAPERS, nullptr, nullptr);
    std::vector<WORD> ids(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<POINT> sizes(ids.size());
    DeviceCapabilitiesW(kPrinter, nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()), nullptr);
    DeviceCapabilitiesW(kPrinter, nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()), nullptr);
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (sizes[i].x == width && sizes[i].y == length) return ids[i];
    ADD_FAILURE() << "no paper of " << width << " x " << length;
    return 0;
  }

  // Runs the host program on the drawing text, its document going to C:\plots\drawing.plt; its exit code, with
  // what it wrote to standard error in *errors.
  static int PlotWithHost(const fs::path& root, const std::string& drawing_text, std::string* errors) {
    fs::create_directories(root / "c" / "plots");
    const fs::path drawing = root / "drawing.txt";
    std::ofstream(drawing) << drawing_text;
    const fs::path error_file = root / "cadplot.err";
    const pid_t host = winplat::testing::start_program(
        winplat::testing::output_dir() / "winplat-cadplot",
        {winplat::to_utf8(winplat::to_windows_path(winplat::testing::output_dir() / "jivgdi91.hdi")),
         winplat::to_utf8(kPrinter), drawing.string(), "--output", "C:\\plots\\drawing.plt"},
        error_file);
    const int exit_code = winplat::testing::finish_peer(host);
    std::ifstream error_text(error_file);
    *errors = std::string(std::istreambuf_iterator<char>(error_text), {});
    return exit_code;
  }

  // The page's size in pixels; the DC must stretch bitmaps (the scale below rests on it).
  static SIZE PageSize() {
    HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    const SIZE size{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & (RC_STRETCHDIB | RC_STRETCHBLT), RC_STRETCHDIB | RC_STRETCHBLT);
    DeleteDC(dc);
    return size;
  }

  // Device pixels a sample of an image drawn at its own size: the driver's lower raster factor, which must
  // be more than 1 for the plot to be scaled.
  static int RasterScale() {
    HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    const jiv_gdi::QualityFactors factors = jiv_gdi::QueryQualityFactors(dc, 0, 0);
    DeleteDC(dc);
    EXPECT_GT(factors.raster_lower, 1);
    EXPECT_GE(factors.raster_upper, factors.raster_lower);
    return factors.raster_lower;
  }
};

// The print data of the plot, decoded.
motor_testing::PrintData PlottedData(const fs::path& root) {
  std::ifstream in(root / "c" / "plots" / "drawing.plt", std::ios::binary);
  return motor_testing::DecodePrintData(std::string{std::istreambuf_iterator<char>(in), {}}, true);
}

// The engine draws the image's samples at the scale in one piece, stretched onto a white page of its own.
std::vector<std::uint8_t> EngineRendering(PatternImage& image, SIZE page, int scale, std::size_t* row_bytes) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), page.cx, -page.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::uint8_t* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  *row_bytes = (static_cast<std::size_t>(page.cx) * 3 + 3) / 4 * 4;
  std::memset(bits, 0xFF, *row_bytes * static_cast<std::size_t>(page.cy));
  HGDIOBJ old = SelectObject(dc, bitmap);
  HT_Scan_Line_Request request;
  request.format = 7;
  request.bits_per_pixel = 24;
  request.scale = scale;
  const LONG top = page.cy - 1 - kTop;  // kit coordinates
  request.rectangle = {kLeft, top, kLeft + kWidth - 1, top - kHeight + 1};
  HT_Scan_Line_Answer* answer = PatternImage::Answer(&image, request);
  BITMAPINFO band{};
  band.bmiHeader = {sizeof(BITMAPINFOHEADER), static_cast<LONG>(answer->width), -static_cast<LONG>(answer->height),
                    1, 24, BI_RGB, 0, 0, 0, 0, 0};
  SetStretchBltMode(dc, COLORONCOLOR);
  EXPECT_NE(StretchDIBits(dc, kLeft, kTop, kWidth, kHeight, 0, 0, static_cast<int>(answer->width),
                          static_cast<int>(answer->height), answer->rows, &band, DIB_RGB_COLORS, SRCCOPY),
            0);
  PatternImage::Release(&image, answer);
  std::vector<std::uint8_t> pixels(bits, bits + *row_bytes * static_cast<std::size_t>(page.cy));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

TEST_F(PlotEndToEndTest, TheHostsDrawingDecodesToTheEnginesOwnRendering) {
  UseRasterA2();
  const SIZE page = PageSize();
  ASSERT_GE(page.cy, kTop + kHeight);
  ASSERT_GE(page.cx, kLeft + kWidth);
  std::ostringstream drawing;
  drawing << "# one large colour image\nimage 8 truecolor " << kLeft << " " << page.cy - 1 - kTop << " " << kWidth
          << " " << kHeight << " gradient\n";
  std::string errors;
  ASSERT_EQ(PlotWithHost(root(), drawing.str(), &errors), 0) << errors;
  const motor_testing::PrintData data = PlottedData(root());
  const auto& rows = data.raster.rows();
  ASSERT_FALSE(rows.empty()) << "no raster data";
  const motor_testing::RgbImage printed =
      motor_testing::RenderRaster(data.raster, page.cx, page.cy, rows.front().page, rows.front().origin);

  PatternImage image({Pattern::Kind::kGradient}, kLeft, page.cy - 1 - kTop, kWidth, kHeight, false);
  std::size_t row_bytes = 0;
  const std::vector<std::uint8_t> rendered = EngineRendering(image, page, RasterScale(), &row_bytes);
  std::size_t differences = 0;
  LONG first_x = -1, first_y = -1;
  for (LONG y = 0; y < page.cy; ++y)
    for (LONG x = 0; x < page.cx; ++x) {
      const std::uint8_t* bgr =
          rendered.data() + row_bytes * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
      const auto rgb = printed.At(x, y);
      if ((rgb[0] != bgr[2] || rgb[1] != bgr[1] || rgb[2] != bgr[0]) && differences++ == 0) first_x = x, first_y = y;
    }
  EXPECT_EQ(differences, 0u) << "first at " << first_x << "," << first_y;
}

TEST_F(PlotEndToEndTest, EveryKindOfElementIsPlotted) {
  UseRasterA2();
  const SIZE page = PageSize();
  const int top = page.cy - 100;
  std::ostringstream drawing;
  drawing << "line 100 " << top << " 900 " << top - 300 << "\n"
          << "image 8 indexed 100 " << top << " 300 200 checker 10 255 0 0 transparent\n"
          << "image 8 bitonal 500 " << top << " 300 200 checker 7 0 0 0 transparent\n"
          << "image 8 bitonal 900 " << top << " 300 200 checker 7 0 0 255\n"
          << "clip 100 " << top - 250 << " 400 " << top - 250 << " 250 " << top - 500 << "\n"
          << "image 8 truecolor 100 " << top - 250 << " 300 250 gradient\n"
          << "image 8 indexed 500 " << top - 250 << " 300 250 solid 0 128 0 ole\n"
          << "clip none\n"
          << "image 8 truecolor 900 " << top - 250 << " 300 250 gradient ole\n"
          << "image 3 truecolor 100 " << top - 600 << " 300 200 gradient\n"
          << "image 8 truecolor 500 " << top - 600 << " 300 200 gradient dci\n";
  std::string errors;
  ASSERT_EQ(PlotWithHost(root(), drawing.str(), &errors), 0) << errors;
  const motor_testing::PrintData data = PlottedData(root());
  const auto& rows = data.raster.rows();
  ASSERT_FALSE(rows.empty());
  const motor_testing::RgbImage printed =
      motor_testing::RenderRaster(data.raster, page.cx, page.cy, rows.front().page, rows.front().origin);
  // A few pixels, from each image's top-left corner on the DC (kit y top - n is DC row 99 + n): a red square
  // of the transparent checker and the white between; inside the clip the gradient at the driver's scale (a
  // pixel shows the sample at the start of its cell), outside it nothing; the frame the unclipped embedded
  // object draws after the clipped elements, and nothing inside it; the image left to the kit.
  const auto at = [&](int x, int y) {
    const auto rgb = printed.At(x, y);
    return RGB(rgb[0], rgb[1], rgb[2]);
  };
  EXPECT_EQ(at(100 + 15, 99 + 6), RGB(255, 0, 0));
  EXPECT_EQ(at(100 + 5, 99 + 6), RGB(255, 255, 255));
  const int scale = RasterScale();
  const auto scaled_gradient = [scale](int x, int y) {
    x -= x % scale;
    y -= y % scale;
    return RGB(x, y, (x + y) / 4);
  };
  EXPECT_EQ(at(100 + 152, 349 + 20), scaled_gradient(152, 20));
  EXPECT_EQ(at(100 + 151, 349 + 21), scaled_gradient(151, 21));
  EXPECT_EQ(at(100 + 290, 349 + 241), RGB(255, 255, 255));
  EXPECT_EQ(at(900 + 150, 349), RGB(0, 0, 0));
  EXPECT_EQ(at(900, 349 + 100), RGB(0, 0, 0));
  EXPECT_EQ(at(900 + 299, 349 + 249), RGB(0, 0, 0));
  EXPECT_EQ(at(900 + 150, 349 + 100), RGB(255, 255, 255));
  EXPECT_EQ(at(100 + 7, 699 + 4), RGB(7, 4, 2));
}

}  // namespace
