/*
 * Tests how the user-interface module and URL provider paths are derived from the printer's driver
 * file, and how the driver record is read. The fixture's printer points at a driver folder, and
 * each case rewrites its driver file with SetDriverFile. Without a printer, or after the driver
 * record is removed, both paths come from the x64 version-3 folder under the system directory. A
 * separate case probes the length cap on the URL provider path at its edge.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/files.h"
#include "frame/module_paths.h"
#include "frame/printer_driver_info.h"
#include "frame_test_support.h"

namespace {

using frame_test::FramePrinterTest;
using frame_test::Lower;

class ModulePathsTest : public FramePrinterTest {
 protected:
  // The fall-back folder is built with the length GetSystemDirectoryW returns, so no trailing
  // zeros of the 300-unit buffer end up in the string.
  static std::u16string FallbackFolder() {
    std::array<WCHAR, 300> system{};
    const UINT length = GetSystemDirectoryW(system.data(), 300);
    EXPECT_GT(length, 0u);
    return std::u16string(system.data(), length) + u"\\spool\\drivers\\x64\\3\\";
  }
};

TEST_F(ModulePathsTest, SiblingsOfTheDriverFileOrOfTheFallbackFolder) {
  enum class Printer { Given, None, DriverGone };
  // Expected paths are lower case because the derived paths are lower-cased, as the "upper case"
  // and folder-name cases show.
  const std::u16string folder = Lower(driverFolder_);
  const std::u16string fallback = FallbackFolder();
  // The rule the cases show: the UI module drops the last ".dll" and appends "mui.dll", and the
  // URL provider cuts at it and appends "soap.dll". For example, "jivfyk.dll.x64" gives
  // "jivfyk.x64mui.dll" and "jivfyksoap.dll". Without ".dll" there is still a UI module, but no
  // URL provider.
  const struct {
    const char* what;
    Printer printer;
    std::u16string driverFile;
    std::u16string uiModule;
    BOOL urlProviderFound;
    std::u16string urlProvider;
  } cases[] = {
      {"usual driver path", Printer::Given, u"jivfyk.dll", folder + u"jivfykmui.dll", TRUE,
       folder + u"jivfyksoap.dll"},
      {"upper case", Printer::Given, u"JIVFYK.DLL", folder + u"jivfykmui.dll", TRUE, folder + u"jivfyksoap.dll"},
      {"a folder name holding .dll", Printer::Given, u"Old.Dll.Parts\\jivfyk.dll",
       folder + u"old.dll.parts\\jivfykmui.dll", TRUE, folder + u"old.dll.parts\\jivfyksoap.dll"},
      {"text after the extension", Printer::Given, u"jivfyk.dll.x64", folder + u"jivfyk.x64mui.dll", TRUE,
       folder + u"jivfyksoap.dll"},
      {"no .dll", Printer::Given, u"jivfyk", folder + u"jivfykmui.dll", FALSE, u""},
      {"no printer", Printer::None, u"", fallback + u"jivfykmui.dll", TRUE, fallback + u"jivfyksoap.dll"},
      {"failed driver query", Printer::DriverGone, u"", fallback + u"jivfykmui.dll", TRUE,
       fallback + u"jivfyksoap.dll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the fixture's printer, so the record is removed only in the final case,
    // after every case that reads it.
    if (c.printer == Printer::Given) SetDriverFile(c.driverFile);
    if (c.printer == Printer::DriverGone) RemoveDriverRecord();
    HANDLE printer = c.printer == Printer::None ? nullptr : printer_;
    // Outputs start as "left over" to prove that each call overwrites them, with an empty text
    // when nothing is found.
    std::u16string uiModule = u"left over";
    // GetMuiDllPath answers TRUE in every case, even without ".dll" or a driver record.
    EXPECT_EQ(GetMuiDllPath(printer, uiModule), TRUE);
    EXPECT_EQ(uiModule, c.uiModule);
    std::u16string urlProvider = u"left over";
    EXPECT_EQ(DefineDllPathFull(printer, urlProvider), c.urlProviderFound);
    EXPECT_EQ(urlProvider, c.urlProvider);
  }
}

TEST_F(ModulePathsTest, UrlProviderPathTakesAtMost296CharactersOfTheDriverPath) {
  // The driver path's extension ends one character beyond the limit: the kept part has no whole ".dll".
  const std::u16string name(296 - driverFolder_.size() - 3, u'a');
  SetDriverFile(name + u".dll");
  std::u16string path;
  EXPECT_EQ(DefineDllPathFull(printer_, path), FALSE);
  EXPECT_EQ(path, u"");
  // One character less and the extension is kept.
  SetDriverFile(name.substr(1) + u".dll");
  EXPECT_EQ(DefineDllPathFull(printer_, path), TRUE);
  EXPECT_EQ(path, Lower(driverFolder_) + name.substr(1) + u"soap.dll");
}

TEST_F(ModulePathsTest, DriverInformationInALocalBlockOrNone) {
  // The information comes back as one local memory block that the caller frees; LocalFree returns
  // null when the free succeeds.
  DRIVER_INFO_2W* info = GetPrinterDriverInfo(printer_);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::u16string(info->pName), frame_test::kDriverName);
  EXPECT_EQ(std::u16string(info->pDriverPath), driverFolder_ + u"jivfyk.dll");
  EXPECT_EQ(LocalFree(info), nullptr);

  // A null printer and a printer whose driver record is gone both give null, not partial
  // information.
  EXPECT_EQ(GetPrinterDriverInfo(nullptr), nullptr);
  RemoveDriverRecord();
  EXPECT_EQ(GetPrinterDriverInfo(printer_), nullptr);
}

}  // namespace
