// The About page in a sheet of its own, over a hand-filled description, beside a copy of jivfykmui.dll in a
// driver folder with the product-information DLL, with a module that lacks its export, or without it: the
// product lines, the error for a missing DLL, the model rows, the support links through the recording
// browser, the language change on activation and the model's picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "entry/tests/entry_test_support.h"
#include "entry/translated_string.h"
#include "printer_query_test_support.h"
#include "settings/tests/recording_browser.h"
#include "sheet/about_page_ids.h"
#include "sheet/about_page_models.h"
#include "sheet/about_property_page.h"
#include "ui/compstui.h"

namespace {

using dialog_test::kGerman;
using winplat::ui::DialogSession;

constexpr char16_t kProductInfoPath[] = u"C:\\drv\\3\\jivfykid.dll";

// A second page, so that the About page can be left and shown again.
class OtherPage : public CPropertyPage {
 public:
  OtherPage() : CPropertyPage(IDD_ABOUT_PAGE) {}
};

class AboutPageTest : public query_test::QueryPageTest {
 protected:
  void SetUp() override {
    QueryPageTest::SetUp();
    if (IsSkipped()) return;
    previous_ = InstallDialogs(&dialogs_);
  }
  void TearDown() override {
    if (previous_ != nullptr || !IsSkipped()) InstallDialogs(previous_);
    if (marked_ != nullptr) FreeLibrary(marked_);
    QueryPageTest::TearDown();
  }

  void WithProductInfo() { entry_test::CopyTo(entry_test::Built("jivfykid.dll"), kProductInfoPath); }
  // A module of that name without the "GetString" export.
  void WithModuleWithoutExport() { entry_test::CopyTo(FixtureModule("jivfykcom.dll"), kProductInfoPath); }

  // Runs the About page (and a second page after it) in a sheet; the script plays the user, the sheet ends with
  // Cancel.
  void Run(const std::function<void(DialogSession& sheet, DialogSession& about)>& script) {
    CAboutPropertyPage about;
    about.SetContext(&context_);
    OtherPage other;
    CPropertySheet sheet(u"Support");
    sheet.AddPage(&about);
    sheet.AddPage(&other);
    winplat::ui::ModalDriver::instance().expect_dialog([&](DialogSession& session) {
      DialogSession page = session.current_page();
      script(session, page);
      session.cancel();
    });
    sheet.DoModal();
  }

  // The product-information DLL's text of a number, as the page must show it.
  static std::u16string ProductText(int number) {
    const HMODULE module = LoadLibraryW(kProductInfoPath);
    EXPECT_NE(module, nullptr);
    if (module == nullptr) return {};
    using GetStringFunction = int(WINAPI*)(int, WCHAR*);
    const auto getString = reinterpret_cast<GetStringFunction>(GetProcAddress(module, "GetString"));
    WCHAR text[600] = {};
    if (getString != nullptr) getString(number, text);
    FreeLibrary(module);
    return text;
  }

  static std::u16string Own(UINT id) { return LoadOwnString(id).str(); }

  DialogRequests* previous_ = nullptr;
  HMODULE marked_ = nullptr;
};

TEST_F(AboutPageTest, ProductLinesComeFromTheProductInformationDll) {
  WithProductInfo();
  const std::u16string product = ProductText(1);
  const std::u16string version = ProductText(2) + u" Build " + ProductText(7);
  const std::u16string legal = ProductText(3) + u" " + ProductText(4) + u" " + ProductText(5);
  ASSERT_FALSE(product.empty());
  for (const std::int32_t showLinks : {0, 1}) {
    SCOPED_TRACE(showLinks);
    description_->ShowHypLink = showLinks;
    Run([&](DialogSession&, DialogSession& about) {
      EXPECT_EQ(about.text(IDC_ABOUT_PRODUCT), showLinks ? u"Jiv FYK" : product) << "the template's name stays";
      EXPECT_EQ(about.text(IDC_ABOUT_VERSION), showLinks ? u"" : version);
      EXPECT_EQ(about.text(IDC_ABOUT_LEGAL), legal);
    });
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AboutPageTest, MissingDllIsReportedWithItsCodeAndPathAMissingExportIsNot) {
  struct Case {
    const char* what;
    bool module;
    bool reported;
  };
  const Case cases[] = {{"no DLL", false, true}, {"no export", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Errors().clear();
    if (c.module) WithModuleWithoutExport();
    Run([&](DialogSession&, DialogSession& about) {
      EXPECT_EQ(about.text(IDC_ABOUT_PRODUCT), u"Jiv FYK");
      EXPECT_EQ(about.text(IDC_ABOUT_VERSION), u"");
      EXPECT_EQ(about.text(IDC_ABOUT_LEGAL), u"");
    });
    ASSERT_EQ(Errors().size(), c.reported ? 1u : 0u);
    if (!c.reported) continue;
    const ErrorDialogRequest& error = Errors()[0];
    EXPECT_EQ(static_cast<unsigned>(error.errorCode) >> 16, static_cast<unsigned>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(error.errorCode & 0xFFFF, 0);
    EXPECT_EQ(error.firstInsert, kProductInfoPath);
    EXPECT_EQ(error.resourceModule, context_.moduleInstance);
    EXPECT_NE(error.parent, nullptr);
  }
}

TEST_F(AboutPageTest, ModelRowsWithTheFallbackRowAndTheModelWithoutSupportPage) {
  struct Case {
    std::int32_t model;
    std::u16string name;  // 3516
    bool linksShown;      // 3517 and 3520
  };
  const std::u16string fallback(AboutModelRowOf(18).displayName);
  const Case cases[] = {
      {12, fallback, true}, {14, fallback, true}, {0, fallback, true}, {31, fallback, true},
      {18, fallback, true}, {1, u"Jiv Arvo 300", true}, {7, u"Jiv Arvo 300", true}, {21, u"Jiv plotter", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    description_->DrVer = c.model;
    Run([&](DialogSession&, DialogSession& about) {
      EXPECT_EQ(about.text(IDC_ABOUT_MODEL), c.name);
      EXPECT_EQ(about.visible(IDC_ABOUT_LINKS_CAPTION), c.linksShown);
      EXPECT_EQ(about.visible(IDC_ABOUT_PRINTER_LINK), c.linksShown);
      EXPECT_TRUE(about.visible(IDC_ABOUT_DRIVER_LINK));
      if (c.linksShown) {
        EXPECT_EQ(about.text(IDC_ABOUT_LINKS_CAPTION), Own(6447));
      }
    });
  }
}

TEST(AboutPageModels, RowsAndSupportAddresses) {
  EXPECT_EQ(AboutModelRowOf(19).webWord, AboutModelRowOf(20).webWord);
  EXPECT_NE(AboutModelRowOf(19).displayName, AboutModelRowOf(20).displayName);
  for (std::int32_t model = 1; model <= 30; ++model) {
    const AboutModelRow& row = AboutModelRowOf(model);
    EXPECT_EQ(row.displayName.substr(0, 4), u"Jiv ") << model;
    EXPECT_EQ(row.webWord.find_first_of(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::u16string_view::npos) << model;
  }
  EXPECT_EQ(SupportAddress(u"plover3000"), u" http://support.jiv.example/products/plover3000/support.aspx");
}

// A click (press and release) or a blank typed on a link opens its support page in the browser, once, and the
// link's own navigation does not run: no shell call, no failure beep.
TEST_F(AboutPageTest, LinksOpenTheSupportPagesThroughTheBrowser) {
  const auto record = recording_browser::Register(root(), u"");
  struct Case {
    std::int32_t model;
    int link;
    bool keyboard;
    std::string address;
  };
  const Case cases[] = {
      {18, IDC_ABOUT_DRIVER_LINK, false, "http://support.jiv.example/products/drelm-drivers/support.aspx\n"},
      {18, IDC_ABOUT_PRINTER_LINK, false, "http://support.jiv.example/products/plover3000/support.aspx\n"},
      {7, IDC_ABOUT_PRINTER_LINK, true, "http://support.jiv.example/products/arvo300/support.aspx\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.link));
    description_->DrVer = c.model;
    const auto& driver = winplat::ui::ModalDriver::instance();
    const std::size_t shellCalls = driver.shell_calls().size();
    const std::size_t beeps = driver.beeps().size();
    Run([&](DialogSession&, DialogSession& about) {
      if (c.keyboard) {
        about.focus(c.link);
        about.press_char(u' ');
      } else {
        about.click(c.link);
        SendMessageW(about.item(c.link), WM_LBUTTONUP, 0, 0);
      }
    });
    EXPECT_EQ(recording_browser::TakeRecord(record), c.address);
    EXPECT_EQ(driver.shell_calls().size(), shellCalls);
    EXPECT_EQ(driver.beeps().size(), beeps);
  }
}

// The language changes on the other page: the About page shows it when it is shown again, not before.
TEST_F(AboutPageTest, LanguageChangeShowsOnTheNextActivation) {
  const std::filesystem::path german =
      std::filesystem::path(WINPLAT_TEST_BIN_DIR) / "sheet_fixtures" / "jivfyklde.dll";
  marked_ = LoadLibraryW(winplat::to_windows_path(german).c_str());
  ASSERT_NE(marked_, nullptr) << GetLastError();
  description_->DrVer = 18;
  Run([&](DialogSession& sheet, DialogSession& about) {
    EXPECT_EQ(about.text(IDC_ABOUT_DRIVER_LINK), Own(6452));
    sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
    devMode_->LanguageIndex = kGerman;
    context_.languageModule = marked_;
    EXPECT_EQ(about.text(IDC_ABOUT_DRIVER_LINK), Own(6452)) << "not before it is shown";
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    EXPECT_EQ(about.text(IDC_ABOUT_DRIVER_LINK), u"de 6452");
    EXPECT_EQ(about.text(IDC_ABOUT_ADVICE), u"de 6238");
    EXPECT_EQ(about.text(IDC_ABOUT_LINKS_CAPTION), u"de 6447");
  });
  context_.languageModule = GetModuleHandleW(nullptr);
}

TEST_F(AboutPageTest, PictureOfTheDescription) {
  struct Case {
    std::int32_t imageAbout;
    LONG width;  // of the picture shown; 0: none set by the page
  };
  const Case cases[] = {{IDB_ABOUT_COLOUR_PLOTTER, 96}, {4242, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imageAbout);
    description_->ImageAbout = c.imageAbout;
    Run([&](DialogSession&, DialogSession& about) {
      const auto shown = reinterpret_cast<HBITMAP>(SendMessageW(about.item(IDC_ABOUT_PICTURE), STM_GETIMAGE,
                                                                IMAGE_BITMAP, 0));
      BITMAP bitmap{};
      const LONG width = shown != nullptr && GetObjectW(shown, sizeof bitmap, &bitmap) ? bitmap.bmWidth : 0;
      if (c.width != 0) {
        EXPECT_EQ(width, c.width);
      } else {
        EXPECT_NE(width, 96) << "the template's picture, if any, stays";
      }
    });
  }
}

}  // namespace
