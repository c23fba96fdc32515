// The built driver behind the graphics engine: an application prints a page with lines and a filled
// rectangle on a printer whose driver is jivfyk.dll, in vector mode and in raster mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/modules.h"
#include "base/winplat.h"
#include "driver_devmode.h"
#include "gdi/wingdi.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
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

  // Prints one page and answers the bytes that reached the document's output file.
  std::string PrintPage(bool raster) {
    devmode_->OutputMode = raster ? 1 : 0;
    devmode_->Resolution = 150;
    HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, &devmode_->dmPublic);
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (!dc) return {};
    const std::u16string file = std::u16string(u"C:\\plots\\") + (raster ? u"raster" : u"vector") + u".plt";
    DOCINFOW info{sizeof(DOCINFOW), u"Engine page", file.c_str(), nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0) << GetLastError();
    EXPECT_GT(StartPage(dc), 0) << GetLastError();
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
    EXPECT_GT(EndPage(dc), 0) << GetLastError();
    EXPECT_GT(EndDoc(dc), 0) << GetLastError();
    EXPECT_TRUE(DeleteDC(dc));
    std::ifstream in(root() / "c" / "plots" / (raster ? "raster.plt" : "vector.plt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

}  // namespace
