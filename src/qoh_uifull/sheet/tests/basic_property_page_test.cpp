// The Basic page in the document property sheet over a printer of the colour model, driven as a user would:
// its start from the stored description, copies and collation with their pictures, orientation, Defaults,
// the settings written when the page is left, Apply, activation after another page changed the settings,
// and help.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "entry/devmode_exports.h"
#include "entry/dialog_requests.h"
#include "entry/help_paths.h"
#include "entry/own_module.h"
#include "entry/printer_helpers.h"
#include "sheet/basic_page_icon_ids.h"
#include "sheet/basic_page_ids.h"
#include "sheet/basic_page_tables.h"
#include "sheet/cut_size_page_ids.h"
#include "sheet/page_size.h"
#include "sheet/printable_area_ids.h"
#include "sheet_test_support.h"
#include "ui/afxdlgs.h"
#include "ui/compstui.h"

namespace {

using dialog_test::kGerman;
using winplat::ui::DialogSession;

class BasicPageTest : public sheet_test::BasicPageSheetTest {
 protected:
  // STM_GETICON returns the icon handle the static picture control currently holds.
  static HICON ShownIcon(DialogSession& page, int control) {
    return reinterpret_cast<HICON>(SendMessageW(page.item(control), STM_GETICON, 0, 0));
  }
  // LoadIconW hands out one shared handle per icon resource, so the handle a picture shows can be
  // compared with the one loaded here.
  static HICON Icon(int id) { return LoadIconW(OwnModule(), MAKEINTRESOURCEW(id)); }
};

// Only the first case copies the description's margins into the settings, scaled by 1000 (17
// becomes 17000): NewMarg and UseMargins are set and the top margin is still 0. There the sheet
// reports Applied even though Cancel was pressed; every other case reports Cancelled.
TEST_F(BasicPageTest, MarginsTakenFromTheDescriptionMarkTheSettingsApplied) {
  struct Case {
    std::int32_t newMarg;
    std::int32_t useMargins;
    std::int32_t topMargin;  // micrometres in the settings
    bool updated;
  };
  const Case cases[] = {{1, 1, 0, true}, {1, 1, 17000, false}, {0, 1, 0, false}, {1, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.newMarg) + " " + std::to_string(c.useMargins) + " " + std::to_string(c.topMargin));
    StoreDescriptionWith({{offsetof(PrinterDescription, NewMarg), c.newMarg},
                          {offsetof(PrinterDescription, TMar), 17},
                          {offsetof(PrinterDescription, LMar), 5},
                          {offsetof(PrinterDescription, RMar), 6},
                          {offsetof(PrinterDescription, BMar), 40}});
    // Resets the settings to the printer's defaults for each case before the margin fields are
    // set.
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    devMode_->UseMargins = c.useMargins;
    devMode_->TMar = c.topMargin;
    devMode_->LMar = devMode_->RMar = devMode_->BMar = 0;
    // The sheet is cancelled at once, so any change to the settings comes from the page's start
    // alone.
    const int result = Show(0, [](DialogSession& sheet) { sheet.cancel(); });
    EXPECT_EQ(result, c.updated ? kSheetResultApplied : kSheetResultCancelled);
    if (c.updated) {
      EXPECT_EQ(devMode_->TMar, 17000);
      EXPECT_EQ(devMode_->LMar, 5000);
      EXPECT_EQ(devMode_->RMar, 6000);
      EXPECT_EQ(devMode_->BMar, 40000);
    }
  }
}

// The driver ships the English and German language DLLs only; a language without its DLL takes its texts
// from the English table, one that is no language at all becomes the description's default (2).
TEST_F(BasicPageTest, LanguageThatIsNoneIsRepairedAndStoredForTheUser) {
  // A language without its DLL (1) is kept, German is kept, and 25 becomes 2. In each case the
  // result is also written back as the first of the user's three stored values.
  constexpr std::int32_t kFrench = 1;
  CRegistryOperations store(printer_);
  struct Case {
    std::int32_t language;
    std::int32_t expected;
  };
  for (const Case c : {Case{kFrench, kFrench}, Case{25, 2}, Case{kGerman, kGerman}}) {
    SCOPED_TRACE(c.language);
    // Only the first value, the language, varies; the other two stay 1 and 0.
    const std::int32_t user[3] = {c.language, 1, 0};
    ASSERT_EQ(store.WriteUserSettings(user), ERROR_SUCCESS);
    Show(0, [](DialogSession& sheet) { sheet.cancel(); });
    EXPECT_EQ(devMode_->LanguageIndex, c.expected);
    std::int32_t stored[3] = {};
    ASSERT_EQ(store.ReadUserSettings(stored), ERROR_SUCCESS);
    EXPECT_EQ(stored[0], c.expected);
  }
}

TEST_F(BasicPageTest, SettingsAreValidatedInPlaceAsThePageStarts) {
  devMode_->dmPublic.dmCopies = 0;
  devMode_->Copy = 0;
  // Copied before Show, because the page works on devMode_ in place.
  const DriverDevMode given = *devMode_;
  Show(0, [](DialogSession& sheet) { sheet.cancel(); });
  DriverDevMode expected{};
  // Validates the untouched copy the same way, to get the copies count the page should end with.
  ValidDevModeWithoutConnect(printer_, &given.dmPublic, &expected.dmPublic, nullptr);
  EXPECT_EQ(devMode_->dmPublic.dmCopies, expected.dmPublic.dmCopies);
  EXPECT_GE(devMode_->dmPublic.dmCopies, 1) << "no job of no copies";
}

// Printing to FILE: or to a raw-only printer disables the page order list and shows index 0, Front
// to Back, even though the settings ask for 1. A normal queued port offers the list and shows Back
// to Front.
TEST_F(BasicPageTest, PageOrderOffForPrintingToAFileOrARawOnlyPrinter) {
  struct Case {
    const char16_t* port;
    DWORD attributes;
    bool offered;
  };
  const Case cases[] = {{u"FILE:", PRINTER_ATTRIBUTE_QUEUED, false},
                        {u"plotter1:9100", PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_RAW_ONLY, false},
                        {u"plotter1:9100", PRINTER_ATTRIBUTE_QUEUED, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.port).size());
    ASSERT_NO_FATAL_FAILURE(SetPort(c.port, c.attributes));
    devMode_->PageOrder = 1;
    ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
      EXPECT_EQ(page.enabled(IDC_BASIC_PAGE_ORDER), c.offered);
      EXPECT_EQ(page.current(IDC_BASIC_PAGE_ORDER), c.offered ? 1 : 0);
      EXPECT_EQ(page.text(IDC_BASIC_PAGE_ORDER), Text(c.offered ? kBackToFrontText : kFrontToBackText));
      sheet.cancel();
    });
  }
}

TEST_F(BasicPageTest, CopiesKeptBetweenOneAndTheMaximumWithCollationAndPictures) {
  StoreDescriptionWith({{offsetof(PrinterDescription, CopMax), 999}});
  devMode_->dmPublic.dmCopies = 1;
  devMode_->dmPublic.dmCollate = DMCOLLATE_FALSE;
  devMode_->PageOrder = 0;
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    int low = 0;
    int high = 0;
    SendMessageW(page.item(IDC_BASIC_COPIES_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 999);
    // Starts from one uncollated copy printed front to back: Collate is disabled, the pictures are
    // E and blank, and the third is hidden.
    EXPECT_EQ(page.text(IDC_BASIC_COPIES), u"1");
    EXPECT_FALSE(page.enabled(IDC_BASIC_COLLATE)) << "one copy is never collated";
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_COPIES_PICTURE_1), Icon(IDI_COPIES_E));
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_COPIES_PICTURE_2), Icon(IDI_COPIES_BLANK));
    EXPECT_FALSE(page.visible(IDC_BASIC_COPIES_PICTURE_3));

    struct Typed {
      std::u16string text;
      std::u16string shown;
    };
    // Each typed text is clamped as soon as it is entered: empty and 0 become 1, and 1000 becomes
    // the maximum 999.
    for (const Typed& t : {Typed{u"", u"1"}, Typed{u"0", u"1"}, Typed{u"1000", u"999"}, Typed{u"3", u"3"}}) {
      page.type(IDC_BASIC_COPIES, t.text);
      EXPECT_EQ(page.text(IDC_BASIC_COPIES), t.shown) << winplat::to_utf8(t.text);
    }
    EXPECT_TRUE(page.enabled(IDC_BASIC_COLLATE));
    // Three uncollated copies, front to back: C, B and D shown.
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_COPIES_PICTURE_1), Icon(IDI_COPIES_C));
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_COPIES_PICTURE_2), Icon(IDI_COPIES_B));
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_COPIES_PICTURE_3), Icon(IDI_COPIES_D));
    EXPECT_TRUE(page.visible(IDC_BASIC_COPIES_PICTURE_3));
    // Collating the three copies shows E as the second picture and hides the third. Choosing page
    // order 1 then switches the first picture to A.
    page.click(IDC_BASIC_COLLATE);
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_COPIES_PICTURE_2), Icon(IDI_COPIES_E));
    EXPECT_FALSE(page.visible(IDC_BASIC_COPIES_PICTURE_3));
    page.choose(IDC_BASIC_PAGE_ORDER, 1);
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_COPIES_PICTURE_1), Icon(IDI_COPIES_A));
    // The second click clears collation again. The spin steps from 3 to 4 before 3 is typed back
    // for the final settings.
    page.click(IDC_BASIC_COLLATE);
    page.spin(IDC_BASIC_COPIES_SPIN, 1);
    EXPECT_EQ(page.text(IDC_BASIC_COPIES), u"4");
    page.type(IDC_BASIC_COPIES, u"3");
    sheet.ok();
  });
  // OK writes the count into both dmCopies and the driver's own Copy field, and marks copies and
  // collation in dmFields.
  EXPECT_EQ(devMode_->dmPublic.dmCopies, 3);
  EXPECT_EQ(devMode_->Copy, 3);
  EXPECT_EQ(devMode_->dmPublic.dmCollate, DMCOLLATE_FALSE);
  EXPECT_EQ(devMode_->PageOrder, 1);
  EXPECT_EQ(devMode_->dmPublic.dmFields & (DM_COPIES | DM_COLLATE), static_cast<DWORD>(DM_COPIES | DM_COLLATE));
}

// Each radio click writes dmOrientation straight into the settings before OK. The landscape
// picture is only checked to differ from portrait, since its id also depends on the printer's
// turn.
TEST_F(BasicPageTest, OrientationPictureFollowsTheRadioButtons) {
  devMode_->dmPublic.dmOrientation = DMORIENT_PORTRAIT;
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    EXPECT_TRUE(page.checked(IDC_BASIC_PORTRAIT));
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_ORIENTATION_PICTURE), Icon(IDI_ORIENTATION_PORTRAIT));
    page.click(IDC_BASIC_LANDSCAPE);
    EXPECT_EQ(devMode_->dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_NE(ShownIcon(page, IDC_BASIC_ORIENTATION_PICTURE), Icon(IDI_ORIENTATION_PORTRAIT));
    page.click(IDC_BASIC_PORTRAIT);
    EXPECT_EQ(devMode_->dmPublic.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_ORIENTATION_PICTURE), Icon(IDI_ORIENTATION_PORTRAIT));
    page.click(IDC_BASIC_LANDSCAPE);
    sheet.ok();
  });
  EXPECT_EQ(devMode_->dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
}

// Stores a shared custom size so the list holds Banner. It then saves once a standard entry (4)
// and once the custom entry, which is found by name because its index depends on the list.
TEST_F(BasicPageTest, LeavingThePageWritesTheChosenPageSize) {
  CRegistryOperations store(printer_);
  CustomSizeEntry custom;
  custom.name = u"Banner";
  custom.width = 3000;
  custom.length = 4500;
  custom.widthInch = 1181;
  custom.lengthInch = 1772;
  store.WriteSharedCustomSizes(&custom, 1);
  struct Case {
    int item;
    std::int32_t customType;
  };
  for (const Case c : {Case{4, 0}, Case{-1, 1}}) {
    SCOPED_TRACE(c.item);
    int chosen = c.item;
    std::u16string name;
    ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
      if (chosen < 0) {
        // CB_FINDSTRINGEXACT with -1 searches the whole list and returns the index, or CB_ERR (-1)
        // when the name is absent, which the next assert rejects.
        chosen = static_cast<int>(SendMessageW(page.item(IDC_BASIC_PAGE_SIZE), CB_FINDSTRINGEXACT,
                                               static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Banner")));
      }
      ASSERT_GE(chosen, 0);
      page.choose(IDC_BASIC_PAGE_SIZE, chosen);
      name = page.text(IDC_BASIC_PAGE_SIZE);
      sheet.ok();
    });
    // The list as the page built it: the printer's sizes through the settings' series filter.
    context_.devMode = devMode_.get();
    const CPageSize list(&context_);
    ASSERT_GT(list.StandardCount(), 5);
    EXPECT_EQ(list.GetName(chosen), name);
    EXPECT_EQ(devMode_->PaperList, chosen);
    // The form number is the list index plus 258, so index 4 becomes 262.
    EXPECT_EQ(devMode_->dmPublic.dmPaperSize, chosen + 258);
    EXPECT_EQ(devMode_->CpszType, c.customType);
    EXPECT_EQ(std::u16string(devMode_->dmPublic.dmFormName), name);
    EXPECT_EQ(std::u16string(devMode_->CpszName), name);
    const std::int32_t width = list.GetWidth(chosen);
    const std::int32_t length = list.GetLength(chosen);
    EXPECT_EQ(devMode_->CpszWidth, width);
    EXPECT_EQ(devMode_->CpszLength, length);
    // Public sizes are the micrometre values rounded half up to tenths, (w + 50) / 100, so 594050
    // micrometres gives 5941.
    EXPECT_EQ(devMode_->dmPublic.dmPaperWidth, (width + 50) / 100);
    EXPECT_EQ(devMode_->dmPublic.dmPaperLength, (length + 50) / 100);
  }
}

// Defaults sets copies to 1 (so Collate is checked but disabled), portrait, page order 0, the
// first media source, media type 9999 and the description's default page size. Each of these
// overrides a value changed just before.
TEST_F(BasicPageTest, DefaultsResetThePage) {
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    page.type(IDC_BASIC_COPIES, u"5");
    page.click(IDC_BASIC_LANDSCAPE);
    page.choose(IDC_BASIC_PAGE_ORDER, 1);
    page.choose(IDC_BASIC_PAGE_SIZE, 0);
    // Set directly in the settings, with no control, to show that Defaults rewrites the field
    // itself.
    devMode_->MediaType = 3;
    page.click(IDC_BASIC_DEFAULTS);
    EXPECT_EQ(page.text(IDC_BASIC_COPIES), u"1");
    EXPECT_TRUE(page.checked(IDC_BASIC_COLLATE));
    EXPECT_FALSE(page.enabled(IDC_BASIC_COLLATE));
    EXPECT_TRUE(page.checked(IDC_BASIC_PORTRAIT));
    EXPECT_FALSE(page.checked(IDC_BASIC_LANDSCAPE));
    EXPECT_EQ(page.current(IDC_BASIC_PAGE_ORDER), 0);
    EXPECT_EQ(page.current(IDC_BASIC_MEDIA_SOURCE), 0) << "the description's default source";
    EXPECT_EQ(devMode_->MediaType, 9999);
    EXPECT_EQ(devMode_->PageOrder, 0);
    EXPECT_EQ(devMode_->dmPublic.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(ShownIcon(page, IDC_BASIC_ORIENTATION_PICTURE), Icon(IDI_ORIENTATION_PORTRAIT));
    EXPECT_EQ(page.current(IDC_BASIC_PAGE_SIZE), (**description_).PaperDef);
    sheet.cancel();
  });
  // A default size whose name the list lacks: the first size.
  StoreDescriptionWith({{offsetof(PrinterDescription, PaperDef), 39}});
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    page.choose(IDC_BASIC_PAGE_SIZE, 2);
    page.click(IDC_BASIC_DEFAULTS);
    EXPECT_EQ(page.current(IDC_BASIC_PAGE_SIZE), 0);
    sheet.cancel();
  });
}

// Both ways of accepting report Applied. The per-user default (printer info level 9) is stored
// only when the sheet was opened with DM_USER_DEFAULT, where Apply stores it before Cancel closes
// the sheet.
TEST_F(BasicPageTest, ApplyStoresTheUsersDefaultOnlyWhenTheSheetEditsIt) {
  for (const DWORD mode : {DWORD{0}, DWORD{DM_USER_DEFAULT}}) {
    SCOPED_TRACE(mode);
    // Clears any per-user default first, so a stored one can only come from this case.
    PRINTER_INFO_9W clear{};
    SetPrinterW(printer_, 9, reinterpret_cast<LPBYTE>(&clear), 0);
    const int result = ShowBasic(mode, [&](DialogSession& sheet, DialogSession& page) {
      page.type(IDC_BASIC_COPIES, u"4");
      if (mode & DM_USER_DEFAULT) {
        sheet.click(ID_APPLY_NOW);
        sheet.cancel();
      } else {
        sheet.ok();
      }
    });
    EXPECT_EQ(result, kSheetResultApplied);
    PRINTER_INFO_9W* stored = nullptr;
    ASSERT_EQ(GetPrinterInfo9(printer_, &stored), 1);
    // A missing per-user default shows as no buffer, or as a buffer without a DEVMODE.
    const bool written = stored != nullptr && stored->pDevMode != nullptr;
    EXPECT_EQ(written, (mode & DM_USER_DEFAULT) != 0);
    if (written) {
      EXPECT_EQ(stored->pDevMode->dmCopies, 4);
    }
    // LocalFree accepts null, so the buffer is released on both paths.
    LocalFree(stored);
  }
}

// Leaving the page and coming back reloads its texts in the language now in the settings. The
// German texts here read "de" followed by the text id.
TEST_F(BasicPageTest, ShownAgainAfterALanguageChangeOrAProfile) {
  WithSecondPage();
  ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
    EXPECT_EQ(page.text(IDC_BASIC_PAGE_SIZE_LABEL), Text(6190));
    sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
    devMode_->LanguageIndex = kGerman;
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    EXPECT_EQ(page.text(IDC_BASIC_PAGE_SIZE_LABEL), u"de 6190");
    EXPECT_EQ(page.text(IDC_BASIC_PAGE_ORDER), u"de 6502");

    // A profile applied on another page: the page reads its controls again.
    sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
    ASSERT_NE(dialogs_.description, nullptr);
    // Sets the description's reload flag for this page, as another page does after applying a
    // profile. On activation the page clears the flag and reads copies, collation, orientation and
    // page order from the settings again.
    dialogs_.description->PageReloadFlags[0] = 1;
    devMode_->dmPublic.dmCopies = 6;
    devMode_->dmPublic.dmCollate = DMCOLLATE_TRUE;
    devMode_->dmPublic.dmOrientation = DMORIENT_LANDSCAPE;
    devMode_->PageOrder = 1;
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    EXPECT_EQ(dialogs_.description->PageReloadFlags[0], 0);
    EXPECT_EQ(page.text(IDC_BASIC_COPIES), u"6");
    EXPECT_TRUE(page.checked(IDC_BASIC_COLLATE));
    EXPECT_TRUE(page.checked(IDC_BASIC_LANDSCAPE));
    EXPECT_EQ(page.current(IDC_BASIC_PAGE_ORDER), 1);
    sheet.cancel();
  });
}

// For each dialog, Cancel must leave the settings unchanged byte for byte, while OK must change
// the field that dialog edits.
TEST_F(BasicPageTest, PrintedAreaAndCutSizeChangeTheSettingsOnlyOnOk) {
  devMode_->CurMediaKind = 1;
  struct Case {
    const char* what;
    int button;
    std::function<void(DialogSession&)> change;
    std::function<std::int32_t()> field;
  };
  const Case cases[] = {
      {"printed area", IDC_BASIC_PRINTED_AREA,
       [](DialogSession& dialog) { dialog.click(IDC_OLD_AREA_CORRECTION); }, [&] { return devMode_->UseMargins; }},
      {"cut size", IDC_BASIC_CUT_SIZE, [](DialogSession& dialog) { dialog.choose(IDC_CUT_METHOD, 1); },
       [&] { return devMode_->CutMethod; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool ok : {false, true}) {
      std::int32_t before = 0;
      std::int32_t inDialog = 0;
      ShowBasic(0, [&](DialogSession& sheet, DialogSession& page) {
        before = c.field();
        const DriverDevMode untouched = *devMode_;
        // Registered before the click, because the click opens the dialog and this handler is what
        // closes it.
        driver().expect_dialog([&](DialogSession& dialog) {
          c.change(dialog);
          if (ok) {
            dialog.ok();
          } else {
            dialog.cancel();
          }
        });
        page.click(c.button);
        // Read right after the dialog closes and before the sheet is cancelled, so the OK case
        // compares what the dialog wrote.
        inDialog = c.field();
        if (!ok) {
          EXPECT_TRUE(dialog_test::SameImage(untouched, *devMode_));
        }
        sheet.cancel();
      });
      if (ok) {
        EXPECT_NE(inDialog, before);
      }
    }
  }
}

// Installs a driver that has a help file and a printer using it. It then checks that each help row
// opens its topic by F1 and by right click, and that the sheet's Help button opens the page's
// topic.
TEST_F(BasicPageTest, EveryHelpRowOpensItsTopic) {
  // The help file must exist in the staging directory before the driver's files are copied from
  // it.
  std::filesystem::create_directories(root() / "c" / "staging");
  std::ofstream(root() / "c" / "staging" / "plotter.chm") << "help";
  const winplat::testing::TestDriver helpDriver{u"Nimbel Help Plotter",
                                                dialog_test::Built(winplat::testing::output_dir() / "jivfyk.dll"),
                                                u"C:\\staging\\colour.def",
                                                dialog_test::Built(winplat::testing::output_dir() / "jivfykmui.dll"),
                                                u"C:\\staging\\plotter.chm",
                                                {}};
  ASSERT_TRUE(winplat::testing::add_test_driver(helpDriver, APD_COPY_NEW_FILES)) << GetLastError();
  const HANDLE helpPrinter = winplat::testing::add_test_printer(u"Nimbel Help Plotter 1", u"Nimbel Help Plotter");
  ASSERT_NE(helpPrinter, nullptr) << GetLastError();
  ASSERT_EQ(CRegistryOperations(helpPrinter).DefinePrinterInReg(), 1);
  WCHAR helpPath[kHelpPathCapacity] = {};
  // Builds the expected help link: the help path, the "::/JVFYK_LA-" prefix, the topic, ".htm" and
  // the ">second" window name.
  const auto page = [&](std::u16string_view topic) {
    return std::u16string(helpPath) + u"::/JVFYK_LA-" + std::u16string(topic) + u".htm>second";
  };
  // Drains topics recorded earlier, so the first comparison sees only this test's.
  ShownTopics();
  ASSERT_EQ(GetDefaultDevMode(helpPrinter, &devMode_->dmPublic), 1);
  devMode_->LanguageIndex = 0;
  ShowOn(helpPrinter, 0, [&](DialogSession& sheet) {
    // A driver without language DLLs: the description's default language, whose help file is asked.
    EXPECT_EQ(devMode_->LanguageIndex, 2);
    GetPrinterHelpPath(helpPrinter, helpPath, devMode_->LanguageIndex);
    ASSERT_NE(std::u16string(helpPath).find(u"plotter_us.chm"), std::u16string::npos);
    DialogSession basic = sheet.current_page();
    // Each control with a topic opens it twice, once for F1 and once for the context menu; a
    // control with an empty topic opens nothing.
    for (const ControlHelpRow& row : BasicPageHelpRows()) {
      SCOPED_TRACE(row.controlId);
      basic.help(row.controlId);
      SendMessageW(basic.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(basic.item(row.controlId)),
                   MAKELPARAM(5, 5));
      const std::u16string_view topic(row.topic, std::char_traits<char16_t>::length(row.topic));
      const std::vector<std::u16string> expected =
          topic.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{page(topic), page(topic)};
      EXPECT_EQ(ShownTopics(), expected);
    }
    // Right-clicking the page itself opens nothing; the sheet's Help button opens the page's topic.
    SendMessageW(basic.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(basic.handle()), MAKELPARAM(5, 5));
    EXPECT_TRUE(ShownTopics().empty());
    // The sheet's Help button asks for the page's topic without the ">second" window suffix.
    sheet.click(IDHELP);
    EXPECT_EQ(ShownTopics(), std::vector<std::u16string>{std::u16string(helpPath) + u"::/JVFYK_LA-" +
                                                          std::u16string(kBasicPageHelpTopic) + u".htm"});
    sheet.cancel();
  });
  ClosePrinter(helpPrinter);
}

}  // namespace
