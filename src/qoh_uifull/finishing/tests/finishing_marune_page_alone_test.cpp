// The integrated folder's finishing page alone in a property sheet, bound to a context, settings and
// description the test owns, with a second page to leave it for: the sheet's Help button, Apply and the
// per-user default, and what the page does at its next activation after another page changed the language
// or asked it to reload.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "finishing/finishing_marune_page.h"
#include "finishing/finishing_marune_page_ids.h"
#include "sheet/page_titles.h"
#include "finishing_pages_test_support.h"
#include "sheet_test_support.h"

namespace {

using winplat::ui::DialogSession;
using Texts = std::vector<std::u16string>;

using finishing_test::kFolderDelivery;
using finishing_test::kNoFinisher;

constexpr std::int32_t kReceivingTray = 1;
constexpr int kDefaultEntry = 0;
constexpr int kCustomEntry = 1;  // no fold programs: the printer's host is not stored

// What the test language module answers for a text id.
std::u16string German(int id) { return winplat::from_utf8("de " + std::to_string(id)); }

class MarunePageAloneTest : public sheet_test::SheetTest {
 protected:
  using Script = std::function<void(DialogSession& sheet, DialogSession& page)>;

  void SetUp() override {
    SheetTest::SetUp();
    DriverDevMode& s = *devMode_;
    s.TicketAv = 1;
    s.LanguageIndex = 0;
    s.CurPaperSource = 0;  // automatic: the printer may feed the folder
    s.CurMediaName[0] = 0;
    SelectDeliveryOption(s, kFolderDelivery);
    s.VornFoldProgram_bUseDefault = 1;
    PrinterDescription& p = d();
    p.FByType = 0;
    p.FinisherListSize = p.FinisherValCount = 3;
    const std::int32_t finishers[] = {kReceivingTray, kNoFinisher, kFolderDelivery};
    std::copy(std::begin(finishers), std::end(finishers), p.FinisherVal);
    p.DefFinisher = kNoFinisher;
    p.FolderType = 1;
    p.FolderFlavor = 1;
    p.TicDis = 0;
    std::fill(std::begin(p.PageReloadFlags), std::end(p.PageReloadFlags), 0);
  }

  // The page first, a second page to leave it for; the script plays the user and closes the sheet.
  INT_PTR RunPage(const Script& script) {
    FinishingPageRequest request;
    request.kind = FinishingPageKind::IntegratedFolder;
    request.context = &context_;
    request.devMode = devMode_.get();
    request.printer = printer_;
    request.description = &d();
    request.languageIndex = devMode_->LanguageIndex;
    request.result = &result_;
    request.unitsMM = devMode_->UnitsMM;
    request.folderWord = finishing_test::kIntegratedFolderWord;
    request.foldAction = devMode_->VornFoldProgram_eFoldAction;
    CFinishingMarunePropertyPage page(request);
    return sheet_test::RunBesideSecondPage(page, u"Finishing", script);
  }

  static void Leave(DialogSession& sheet) { sheet.choose_tab(IDC_PROPSHEET_TAB, 1); }
  static void Return(DialogSession& sheet) { sheet.choose_tab(IDC_PROPSHEET_TAB, 0); }

  std::int32_t result_ = 0;
};

TEST_F(MarunePageAloneTest, TheSheetsHelpButtonOpensThePagesTopic) {
  ShownTopics();
  RunPage([&](DialogSession& sheet, DialogSession&) {
    sheet.click(IDHELP);
    EXPECT_EQ(ShownTopics(), Texts{std::u16string(dialog_test::kHelpFile) + u"::/JVFYK_LA-M131267.htm"});
    sheet.cancel();
  });
}

TEST_F(MarunePageAloneTest, ApplyStoresThePerUserDefaultOnlyInUserDefaultMode) {
  for (const int userDefault : {0, 1}) {
    SCOPED_TRACE(userDefault);
    PRINTER_INFO_9W clear{};
    ASSERT_TRUE(SetPrinterW(printer_, 9, reinterpret_cast<LPBYTE>(&clear), 0)) << GetLastError();
    devMode_->VornFoldProgram_bUseDefault = 1;
    context_.userDefaultMode = userDefault;
    RunPage([&](DialogSession& sheet, DialogSession& page) {
      ASSERT_EQ(page.current(IDC_MARUNE_PROGRAM), kDefaultEntry);
      page.choose(IDC_MARUNE_PROGRAM, kCustomEntry);
      sheet.ok();
    });
    EXPECT_EQ(devMode_->VornFoldProgram_bUseDefault, 0);
    PRINTER_INFO_9W* stored = nullptr;
    ASSERT_EQ(GetPrinterInfo9(printer_, &stored), 1);
    const bool written = stored != nullptr && stored->pDevMode != nullptr;
    EXPECT_EQ(written, userDefault != 0);
    if (written) {
      const auto& user = *reinterpret_cast<const DriverDevMode*>(stored->pDevMode);
      EXPECT_EQ(user.VornFoldProgram_bUseDefault, 0);
      EXPECT_EQ(user.FoldedAv, 1);
    }
    LocalFree(stored);
  }
}

TEST_F(MarunePageAloneTest, ALanguageChangeElsewhereRetranslatesAtTheNextActivation) {
  RunPage([&](DialogSession& sheet, DialogSession& page) {
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_PROGRAM_LABEL)), "Fold program");
    Leave(sheet);
    // As the page that changes the language does: the sheet's language module goes with the old language.
    devMode_->LanguageIndex = dialog_test::kGerman;
    FreeLibrary(context_.languageModule);
    context_.languageModule = nullptr;
    Return(sheet);
    EXPECT_EQ(page.text(IDC_MARUNE_FINISHING_LABEL), German(3171));
    EXPECT_EQ(page.text(IDC_MARUNE_PROGRAM_LABEL), German(6661));
    EXPECT_EQ(page.text(IDC_MARUNE_CORNER_LABEL), German(6660));
    EXPECT_EQ(page.text(IDC_MARUNE_WIDTH_UNIT), German(3058));
    // The combos fill from the translators again, keeping what they select.
    EXPECT_EQ(finishing_test::ComboItems(page, IDC_MARUNE_PROGRAM), (Texts{German(3074), German(3003)}));
    EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), kDefaultEntry);
    EXPECT_EQ(finishing_test::ComboItems(page, IDC_MARUNE_ACTION), (Texts{German(3160), German(3159), German(3162)}));
    sheet.ok();
  });
}

// A profile applied while the page is up asks every page to reload: the finishing page takes only its own
// flag, and only when it comes up again.
TEST_F(MarunePageAloneTest, TheRefreshFlagIsClearedByThePageThatReloads) {
  RunPage([&](DialogSession& sheet, DialogSession&) {
    PrinterDescription& p = d();
    std::fill(std::begin(p.PageReloadFlags), std::end(p.PageReloadFlags), 1);
    Leave(sheet);
    EXPECT_EQ(p.PageReloadFlags[kFinishingPageKind], 1) << "taken before the page came up again";
    Return(sheet);
    for (std::size_t kind = 0; kind < std::size(p.PageReloadFlags); ++kind) {
      EXPECT_EQ(p.PageReloadFlags[kind], kind == kFinishingPageKind ? 0 : 1) << kind;
    }
    sheet.ok();
  });
}

}  // namespace
