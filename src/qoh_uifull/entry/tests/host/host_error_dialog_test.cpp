// A program with resources of its own under the error dialog's ids loads jivfykmui.dll and asks it for a
// language DLL that is missing: the reports the DLL shows are its own dialog, texts and icons.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/gdi_handles.h"
#include "base/modules.h"
#include "base/process.h"
#include "base/resources.h"
#include "base/trace.h"
#include "base/winplat.h"
#include "spooler/winspool.h"
#include "testing/test_printers.h"
#include "ui/modal_driver.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;

using LoadLanguageDllFn = HMODULE (*)(int, HANDLE, HWND);

constexpr int kTechnicalInfo = 3532;
constexpr int kErrorIcon = 3528;

std::u16string Built(const std::string& name) { return winplat::to_windows_path(winplat::testing::output_dir() / name); }

class HostErrorDialogTest : public UiTest {
 protected:
  void TearDown() override {
    if (printer_ != nullptr) ClosePrinter(printer_);
    UiTest::TearDown();
  }

  // A printer whose driver ships the given language DLLs; answers its driver folder.
  std::u16string InstallPrinter(const std::vector<std::u16string>& languageDlls) {
    const fs::path staging = root() / "c" / "staging";
    fs::create_directories(staging);
    for (const char* name : {"graphics.dll", "text.def", "ui.dll"}) std::ofstream(staging / name) << name;
    const winplat::testing::TestDriver driver{u"Host Plotter", u"C:\\staging\\graphics.dll", u"C:\\staging\\text.def",
                                              u"C:\\staging\\ui.dll", u"", languageDlls};
    EXPECT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    printer_ = winplat::testing::add_test_printer(u"Host Plotter 1", u"Host Plotter");
    EXPECT_NE(printer_, nullptr);
    DWORD needed = 0;
    GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    EXPECT_TRUE(GetPrinterDriverW(printer_, nullptr, 2, block.data(), needed, &needed));
    const std::u16string path = reinterpret_cast<const DRIVER_INFO_2W*>(block.data())->pDriverPath;
    return path.substr(0, path.rfind(u'\\') + 1);
  }

  // Expects one report of a language DLL that cannot be loaded, from the DLL's own template, texts and icon.
  void ExpectReport(HMODULE ui, const std::u16string& path) {
    driver().expect_dialog([ui, path](winplat::ui::DialogSession& session) {
      EXPECT_EQ(utf8(session.caption()), "Jiv FYK - Error loading a component");
      // The language DLL folder is the driver folder in lower case.
      EXPECT_TRUE(winplat::equal_ignoring_case(session.text(kTechnicalInfo), u"The file " + path + u" cannot be loaded."))
          << utf8(session.text(kTechnicalInfo));
      const auto shown = winplat::icon_object(
          reinterpret_cast<HICON>(SendMessageW(session.item(kErrorIcon), STM_GETICON, 0, 0)));
      const auto own = winplat::icon_object(LoadIconW(ui, MAKEINTRESOURCEW(3411)));
      ASSERT_TRUE(shown && own);
      EXPECT_EQ(shown->images.front().data, own->images.front().data);
      session.ok();
    });
  }

  HANDLE printer_ = nullptr;
};

TEST_F(HostErrorDialogTest, MissingLanguageDllsAreReportedInTheDllsOwnDialog) {
  const std::u16string folder = InstallPrinter({});
  DWORD objectsAfterFirstLoad = 0;
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    const HMODULE ui = LoadLibraryW(Built("jivfykmui.dll").c_str());
    ASSERT_NE(ui, nullptr) << GetLastError();
    const auto loadLanguageDll = reinterpret_cast<LoadLanguageDllFn>(GetProcAddress(ui, "LoadLanguageDll"));
    ASSERT_NE(loadLanguageDll, nullptr);
    // French, then English: exactly two reports, whatever the reports' own text lookups find missing.
    ExpectReport(ui, folder + u"jivfyklfr.dll");
    ExpectReport(ui, folder + u"jivfyklen.dll");
    EXPECT_EQ(loadLanguageDll(1, printer_, nullptr), nullptr);
    EXPECT_EQ(driver().scripts_left(), 0u);
    EXPECT_TRUE(FreeLibrary(ui));
    EXPECT_EQ(GetModuleHandleW(u"jivfykmui.dll"), nullptr);
    // The first load leaves the process's own drawing objects made once (fonts of the window contexts); a
    // second one adds nothing: the dialog's icons and fonts went with it.
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (load == 0) objectsAfterFirstLoad = objects;
    EXPECT_EQ(objects, objectsAfterFirstLoad);
  }
}

TEST_F(HostErrorDialogTest, EnglishStandsInForAMissingLanguageAfterOneReport) {
  const std::u16string folder = InstallPrinter({Built("jivfyklen.dll")});
  const HMODULE ui = LoadLibraryW(Built("jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr) << GetLastError();
  const auto loadLanguageDll = reinterpret_cast<LoadLanguageDllFn>(GetProcAddress(ui, "LoadLanguageDll"));
  ASSERT_NE(loadLanguageDll, nullptr);
  ExpectReport(ui, folder + u"jivfyklfr.dll");
  const HMODULE english = loadLanguageDll(1, printer_, nullptr);
  EXPECT_NE(english, nullptr);
  if (english != nullptr) FreeLibrary(english);
  EXPECT_TRUE(FreeLibrary(ui));
}

// The spooler sets a new printer up through the printer-interface DLL, as a service with no desktop: the
// printer query at initialisation fails (the driver ships no backchannel component), and its reports answer at
// once, each with a trace line, taking no script.
TEST_F(HostErrorDialogTest, FailedQueryAtPrinterInitialisationAnswersAtOnce) {
  winplat::trace::enable(true);
  const winplat::testing::TestDriver driver{
      u"Spooled Plotter",
      u"C:\\staging\\graphics.dll",
      winplat::to_windows_path(winplat::testing::test_bin_dir() / "definition_fixtures" / "colour_model.def"),
      Built("jivfykpui.dll"),
      u"",
      {Built("jivfykmui.dll"), Built("jivfyksui.dll"), Built("jivfyklen.dll")}};
  const fs::path staging = root() / "c" / "staging";
  fs::create_directories(staging);
  std::ofstream(staging / "graphics.dll") << "graphics";
  ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
  // Set up as the installer does: the host it named in the printer's location.
  std::u16string name = u"Spooled Plotter 1", port = u"plotter1:9100", driverName = u"Spooled Plotter";
  std::u16string location = u"<JIVFYK_HOSTNAME>HOSTNAME=plotter1</JIVFYK_HOSTNAME>";
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pPortName = port.data();
  info.pDriverName = driverName.data();
  info.pLocation = location.data();
  info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
  ASSERT_TRUE(winplat::testing::add_test_port(port)) << GetLastError();
  printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer_, nullptr) << GetLastError();
  std::vector<std::u16string> answered;
  for (const std::u16string& line : winplat::trace::read_all()) {
    if (line.starts_with(u"no desktop: dialog \"Jiv FYK - ")) answered.push_back(line);
  }
  ASSERT_FALSE(answered.empty()) << "the failed query was reported";
  for (const std::u16string& line : answered) {
    EXPECT_TRUE(line.ends_with(u"\" answers 2")) << utf8(line) << ": the dialog's default button is its hidden Cancel";
  }
}

}  // namespace
