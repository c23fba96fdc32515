// The deliverable jivgdi91.hdi as the host loads it: its one export, its texts and version, and the device
// it makes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/resources.h"
#include "base/version.h"
#include "cad/gdi_plotter_device.h"
#include "device/tests/escape_driver_printer.h"
#include "testing/exported_symbols.h"

namespace {

// Each test loads the built jivgdi91.hdi afresh and resolves its device maker, the way the host
// binds it.
class PlotDriverModuleTest : public jiv_gdi::testing::EscapeDriverTest {
 protected:
  void SetUp() override {
    // The base set-up runs before the module is loaded, and TearDown frees the module before the
    // base tears down, in the reverse order.
    EscapeDriverTest::SetUp();
    module_ = LoadLibraryW(path().c_str());
    ASSERT_NE(module_, nullptr) << GetLastError();
    create_ = reinterpret_cast<GDI_Plotter_Device* (*)()>(GetProcAddress(module_, "HD_Create_Plotter_Device"));
    ASSERT_NE(create_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    EscapeDriverTest::TearDown();
  }

  static std::u16string path() {
    return winplat::to_windows_path(winplat::testing::output_dir() / "jivgdi91.hdi");
  }
  static std::u16string Text(HMODULE module, UINT id) {
    const WCHAR* text = nullptr;
    // With a buffer length of 0, LoadStringW stores a pointer to the resource's own text and
    // returns its length. That text is not null-terminated, so the copy takes exactly length
    // characters.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
  }
  static std::u16string VersionText(const std::vector<std::uint8_t>& block, const std::u16string& name) {
    void* value = nullptr;
    UINT length = 0;
    // Only the string block with this language and code page is read. A value that is missing or
    // empty gives an empty text.
    const std::u16string query = u"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return {};
    return std::u16string(static_cast<const char16_t*>(value));
  }

  HMODULE module_ = nullptr;
  GDI_Plotter_Device* (*create_)() = nullptr;
};

// The set must match exactly, so any extra export fails the test.
TEST_F(PlotDriverModuleTest, TheDriverExportsOnlyItsDeviceMaker) {
  // Besides the export, the platform finds a module's resources through one symbol of its own.
  EXPECT_EQ(winplat::testing::exported_symbols(winplat::testing::output_dir() / "jivgdi91.hdi"),
            (std::set<std::string>{"HD_Create_Plotter_Device", "winplat_resources"}));
}

TEST_F(PlotDriverModuleTest, TheStringTableAndVersionInformationAreTheDrivers) {
  // 601 and 602 are kDescriptionString and kErrorTitleString from module_handle.h.
  EXPECT_EQ(Text(module_, 601), u"Optimized driver - by Jiv.");
  EXPECT_EQ(Text(module_, 602), u"Error");
  // The size is asked for first, so the block can be allocated to hold the whole version resource.
  const DWORD size = GetFileVersionInfoSizeW(path().c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path().c_str(), 0, size, block.data()));
  EXPECT_EQ(VersionText(block, u"FileVersion"), u"9.1.0.3");
  EXPECT_EQ(VersionText(block, u"SpecialBuild"), u"Optimized driver - by Jiv.");
}

// With 6005 answering 1 and 6006 answering {3, 5}, the host chooses and the driver's defaults are
// 3 and 5. DevmodeConfigure carries the 3 into the raster quality, and establish_configuration
// reports the 5 as the OLE quality.
TEST_F(PlotDriverModuleTest, TheDeviceItMakesPlotsOnThePrinterWithTheDriversDefinition) {
  Answer({{6005, 1, {1}}, {6006, 1, {3, 5}}});
  GDI_Plotter_Device* device = create_();
  ASSERT_NE(device, nullptr);
  {
    HT_Ptr<HT_GDI_Plotter_Definition> definition = device->create_plotter_definition();
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->getDriverDescription(), u"Optimized driver - by Jiv.");
    std::u16string driver_path;
    ASSERT_TRUE(definition->getDriverPathName(driver_path));
    EXPECT_TRUE(driver_path.ends_with(u"jivgdi91.hdi")) << winplat::to_utf8(driver_path);
    definition->meta_capabilities()->device_name = kPrinter;
    definition->meta_capabilities()->driver_name = kDriver;
    ASSERT_TRUE(definition->DevmodeConfigure(nullptr, true));
    EXPECT_EQ(definition->plotter_configuration()->res_color_mem->raster_quality, 3);
    ASSERT_TRUE(device->set_plotter_definition(definition));
    ASSERT_TRUE(device->establish_configuration());
    EXPECT_EQ(device->device_configuration().ole_quality, 5);
    ASSERT_TRUE(device->start_document({u"drawing", u""}));
    // Starting the document sends the host's version text through escape 6002.
    EXPECT_EQ(Input(6002), "9.1.51.0");
    EXPECT_TRUE(device->end_document());
  }
  // The device is deleted through the base pointer, so its virtual destructor runs the driver's
  // own clean-up.
  delete device;
}

}  // namespace
