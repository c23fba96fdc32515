// The Stamping page within a sheet: the printer's definition is written when the sheet applies and only
// when the user changed it, a profile applied meanwhile wins over what the page held, a user who may not
// write the printer's values still sets the job's stamp, the rule that drops the page, and a stamp defined
// on the page reaching the job ticket of a printed job.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "entry/dialog_requests.h"
#include "entry/tests/spooled_ticket.h"
#include "registry/user_rights.h"
#include "sheet/sheet_page_removal.h"
#include "spooler/spooler.h"
#include "stamping_page_test_support.h"
#include "testing/printed_job.h"

namespace {

using stamping_test::DialogSession;
using stamping_test::StoredStamp;

// Tests the Stamping page inside a real sheet: when the printer's stamp definition is written, how
// a profile applied meanwhile is handled, write rights, when the page is dropped, and the printed
// ticket.
class StampingPageInSheet : public stamping_test::StampingPageTest {
 protected:
  // Write rights are restored before the base TearDown, so a test that denied them cannot leak the
  // denial into the next test, even when it failed half way.
  void TearDown() override {
    MayWrite(true);
    StampingPageTest::TearDown();
  }

  // A standard user may write neither the printer's data through the spooler nor the machine's key below
  // it, which the settings store falls back to.
  static void MayWrite(bool may) {
    // The two switches together model a standard user: the spooler refuses the printer-data
    // writes, and the user is no administrator, which covers the machine key the settings store
    // falls back to.
    winplat::spooler::testing::deny_printer_data_writes(dialog_test::kPrinterName, !may);
    winplat::set_user_is_administrator(may);
  }

  // What applying a profile does while the sheet is open: the profile's stamp goes to the printer and
  // every page is told to reload.
  void ApplyProfileStamp(const StoredStamp& stamp) {
    // The stamp goes straight to the printer's stored values, not through the page, as the profile
    // dialog's write would.
    Store(stamp);
    // Setting every reload flag to 1 is the signal the pages read when shown again; test 356
    // checks that the Stamping page's flag, index 4, is back to 0 once the page has reloaded.
    for (std::int32_t& flag : d().PageReloadFlags) flag = 1;
  }
};

// The definition stored before each case. Its fields are, in order, the selection, the position,
// the font, the size and the text, as the expected values below show by changing each in its own
// place.
const StoredStamp kBefore{2, 1, 0, 12, u"before"};

TEST_F(StampingPageInSheet, DefinitionIsWrittenWhenTheSheetAppliesAndOnlyAfterAChange) {
  devMode_->InkedArea = 1;  // no full-page warning when a stamp is chosen
  struct Case {
    const char* what;
    Script play;
    StoredStamp after;
  };
  // "Left, cancelled" writes nothing. OK from another page writes the change. Apply writes it, and
  // the later Cancel does not take it back, so selection 1 stays. A change undone on the page
  // leaves the stored definition as it was.
  const Case cases[] = {
      {"changed, left, cancelled",
       [](DialogSession& sheet, DialogSession& page) {
         page.choose(IDC_STAMP_PAGE_POSITION, 3);
         ChooseTab(sheet, 1);
         sheet.cancel();
       },
       kBefore},
      {"changed, OK on another page",
       [](DialogSession& sheet, DialogSession& page) {
         page.type(IDC_STAMP_TEXT, u"after");
         page.choose(IDC_STAMP_FONT, 2);
         ChooseTab(sheet, 1);
         sheet.ok();
       },
       {2, 1, 2, 12, u"after"}},
      {"changed, Apply on another page, then cancelled",
       [](DialogSession& sheet, DialogSession& page) {
         page.choose(IDC_STAMP_SELECTION, 1);
         ChooseTab(sheet, 1);
         sheet.click(ID_APPLY_NOW);
         sheet.cancel();
       },
       {1, 1, 0, 12, u"before"}},
      {"changed on the page and back, OK on the page",
       [](DialogSession& sheet, DialogSession& page) {
         page.choose(IDC_STAMP_PAGE_POSITION, 3);
         page.choose(IDC_STAMP_PAGE_POSITION, 1);
         sheet.ok();
       },
       kBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from kBefore, since a case that writes would otherwise change the starting
    // point of the next.
    Store(kBefore);
    RunPage(c.play);
    EXPECT_EQ(Stored(), c.after);
  }
}

// With no STDEF value stored and nothing changed, OK must not create one: the stamp value is still
// kNotSet afterwards.
TEST_F(StampingPageInSheet, NothingIsWrittenWhileNoDefinitionWasStoredAndNoneChanged) {
  CRegistryOperations(printer_).DeletePrinterValue(u"STDEF");
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession&) { sheet.ok(); }), IDOK);
  EXPECT_EQ(CRegistryOperations(printer_).ReadStampValue(0), kNotSet);
}

// The profile written while the page was hidden replaces the text still pending on the page, and
// the job choice follows the profile's selection "Mandatory for all users" although StampExist was
// 0 when the sheet opened.
TEST_F(StampingPageInSheet, PageShownAgainAfterAProfileShowsTheProfilesStampAndJobChoice) {
  const StoredStamp profile{1, 2, 1, 16, u"profile %User%"};
  Store(kBefore);
  devMode_->StampExist = 0;
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              page.type(IDC_STAMP_TEXT, u"pending");
              ChooseTab(sheet, 1);
              ApplyProfileStamp(profile);
              ChooseTab(sheet, 0);
              DialogSession shown = sheet.current_page();
              EXPECT_EQ(shown.text(IDC_STAMP_TEXT), u"profile %User%") << "shown again as the profile left it";
              EXPECT_EQ(SelectedText(shown, IDC_STAMP_SELECTION), u"Mandatory for all users");
              EXPECT_TRUE(shown.checked(IDC_JOB_STAMP_ALL_PAGES));
              // Changing only the position after the reload makes the page write, and the stored
              // result keeps every other field from the profile.
              shown.choose(IDC_STAMP_PAGE_POSITION, 0);
              ChooseTab(sheet, 1);
              sheet.ok();
            }),
            IDOK);
  EXPECT_EQ(Stored(), (StoredStamp{1, 0, 1, 16, u"profile %User%"}));
  EXPECT_EQ(d().PageReloadFlags[4], 0) << "the page took its reload";
}

// Without write rights the definition controls are disabled while the job's choice stays enabled;
// choosing it sets StampExist and InkedArea in the device mode, yet nothing reaches the stored
// definition.
TEST_F(StampingPageInSheet, AUserWhoMayNotWriteSetsOnlyTheJobsStamp) {
  Store(kBefore);
  MayWrite(false);
  // Turning the job's stamp on shows the full-page warning, answered with OK here.
  driver().expect_message_box(IDOK);  // the full-page warning
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              for (const int id : {IDC_STAMP_SELECTION, IDC_STAMPING_PAGE_DEFAULT, IDC_STAMP_PAGE_POSITION,
                                   IDC_STAMP_TEXT, IDC_STAMP_INSERT_FIELD, IDC_STAMP_FONT, IDC_STAMP_SIZE,
                                   IDC_STAMP_SIZE_SPIN}) {
                EXPECT_FALSE(page.enabled(id)) << id;
              }
              EXPECT_TRUE(page.enabled(IDC_JOB_STAMP_ALL_PAGES)) << "the job's choice needs no write right";
              page.click(IDC_JOB_STAMP_ALL_PAGES);
              // Whatever reaches the controls behind the user's back is not written either.
              SetWindowTextW(page.item(IDC_STAMP_TEXT), u"sneaked");
              sheet.ok();
            }),
            IDOK);
  MayWrite(true);
  EXPECT_EQ(Stored(), kBefore);
  EXPECT_EQ(devMode_->StampExist, 1);
  EXPECT_EQ(devMode_->InkedArea, 1);
}

// StampingPageWanted decides whether the page is kept. When DynStampSup is 0, StampExist decides;
// if refreshing the stored values fails, only a stored, non-zero STDEF selection keeps the page.
// When DynStampSup is 1, the stored availability decides, even against StampExist 0.
TEST_F(StampingPageInSheet, PageIsDroppedWhenThePrinterHasNoStampToOffer) {
  struct Case {
    const char* what;
    std::int32_t stampExist;
    std::int32_t dynamic;
    std::int32_t availability;  // "45D9E"; -1: none stored
    std::int32_t storedSelection;  // "STDEF"; -1: none stored
    bool refreshFails;
    bool kept;
  };
  const Case cases[] = {
      {"no stamps", 0, 0, -1, 2, false, false},
      {"stamps", 1, 0, -1, 2, false, true},
      {"text not refreshed, no selection stored", 1, 0, -1, -1, true, false},
      {"text not refreshed, no stamp selected", 1, 0, -1, 0, true, false},
      {"text not refreshed, a stamp selected", 1, 0, -1, 2, true, true},
      {"printer reports none", 1, 1, 0, 2, false, false},
      {"printer reports stamps", 0, 1, 1, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRegistryOperations store(printer_);
    // Both values are deleted first, so a case that stores none of them really starts with none.
    store.DeletePrinterValue(u"45D9E");
    store.DeletePrinterValue(u"STDEF");
    if (c.availability >= 0) {
      ASSERT_EQ(store.StoreStampAvailability(&c.availability, 1), 0);
    }
    if (c.storedSelection >= 0) {
      ASSERT_TRUE(store.WriteStampValue(0, c.storedSelection));
    }
    // A failed refresh is produced by denying the writes it needs.
    MayWrite(!c.refreshFails);
    PrinterDescription description{};
    description.StampExist = c.stampExist;
    description.DynStampSup = c.dynamic;
    EXPECT_EQ(StampingPageWanted(description, store), c.kept);
    MayWrite(true);
  }
}

// The tab whose page holds the control; -1: none.
int TabWith(DialogSession& sheet, int control) {
  // Visits the tabs in order and returns the first whose page holds the control; as it goes, it
  // leaves the sheet on that tab, or on the last tab when none has the control.
  const auto tabs = static_cast<int>(SendMessageW(sheet.item(IDC_PROPSHEET_TAB), TCM_GETITEMCOUNT, 0, 0));
  for (int tab = 0; tab < tabs; ++tab) {
    sheet.choose_tab(IDC_PROPSHEET_TAB, tab);
    if (GetDlgItem(sheet.current_page().handle(), control) != nullptr) return tab;
  }
  return -1;
}

// The document property sheet itself: the page is there while the printer offers stamps, and dropped from
// its place otherwise, the tabs after it moving up.
TEST_F(StampingPageInSheet, DocumentSheetKeepsThePageOnlyWhileThePrinterOffersStamps) {
  // The tab index of the Stamping page (-1: none) and the number of tabs.
  const auto stampingTab = [&](std::int32_t stampExist) {
    // Only StampExist differs between the two calls, so any change in the tabs comes from it.
    StoreDescriptionWith({{offsetof(PrinterDescription, StampExist), stampExist}});
    std::pair<int, int> found{-1, 0};
    // Show(0, ...) opens the document property sheet; it is cancelled so that nothing is stored
    // between the two calls.
    Show(0, [&](DialogSession& sheet) {
      found = {TabWith(sheet, IDC_STAMP_CARET_BAR),
               static_cast<int>(SendMessageW(sheet.item(IDC_PROPSHEET_TAB), TCM_GETITEMCOUNT, 0, 0))};
      sheet.cancel();
    });
    return found;
  };
  Store(kBefore);
  const auto [keptAt, withStamps] = stampingTab(1);
  const auto [droppedAt, withoutStamps] = stampingTab(0);
  // The Stamping page comes after the first tab, never at index 0.
  EXPECT_GE(keptAt, 1) << "after the Basic page";
  EXPECT_EQ(droppedAt, -1);
  // Dropping the page takes away exactly one tab, so the tabs after it move up by one.
  EXPECT_EQ(withoutStamps, withStamps - 1);
}

// The profiles dialog as a profile apply leaves the printer: the profile's stamp written, IDOK answered.
class ProfileWritingDialogs : public DialogRequests {
 public:
  // Stands in for the profiles dialog: ShowProfiles runs the given callback, which writes the
  // profile's stamp, and then answers IDOK.
  explicit ProfileWritingDialogs(std::function<void()> applyProfile) : applyProfile_(std::move(applyProfile)) {}
  DialogAnswer ShowProfiles(HWND, PropertySheetContext*) {
    applyProfile_();
    return {IDOK, 0};
  }

 private:
  std::function<void()> applyProfile_;
};

TEST_F(StampingPageInSheet, TemplatesAppliedInTheDocumentSheetKeepTheProfilesStamp) {
  // The control id the Templates page's button is found by; TabWith locates the tab that holds it.
  constexpr int kTemplatesButton = 1135;
  // The description fields that give the Stamping page its lists, font range and default, together
  // with the profile setting the Templates page needs.
  std::vector<std::pair<std::size_t, std::int32_t>> fields = {
      {offsetof(PrinterDescription, StampExist), 1},   {offsetof(PrinterDescription, ProfilShow), 2},
      {offsetof(PrinterDescription, StDefSize), 3},    {offsetof(PrinterDescription, StPosSize), 4},
      {offsetof(PrinterDescription, StFontNS), 2},     {offsetof(PrinterDescription, StFontMin), 10},
      {offsetof(PrinterDescription, StFontMax), 18},   {offsetof(PrinterDescription, StFontDef), 12},
  };
  // Fills four entries of the selection and position lists with the values 0 to 3, one int32 after
  // another, so each item's index equals its value.
  for (std::int32_t i = 0; i < 4; ++i) {
    fields.emplace_back(offsetof(PrinterDescription, StDefList) + sizeof(std::int32_t) * i, i);
    fields.emplace_back(offsetof(PrinterDescription, StampPos) + sizeof(std::int32_t) * i, i);
  }
  StoreDescriptionWith(fields);
  const StoredStamp profile{1, 2, 1, 16, u"profile %User%"};
  ProfileWritingDialogs dialogs([&] { Store(profile); });
  // The dialog requests installed before are kept and put back after the loop, so later tests see
  // them again.
  DialogRequests* previous = InstallDialogs(&dialogs);
  struct Case {
    const char* what;
    bool changeAfterwards;
    StoredStamp after;
  };
  // OK straight after the profile keeps the profile's stamp exactly; a position chosen after the
  // profile is written on top of it, changing only the position to 3.
  const Case cases[] = {{"OK after the profile", false, profile},
                        {"a change after the profile", true, {1, 3, 1, 16, u"profile %User%"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(kBefore);
    Show(0, [&](DialogSession& sheet) {
      ASSERT_GE(TabWith(sheet, IDC_STAMP_CARET_BAR), 0);
      DialogSession stamping = sheet.current_page();
      ASSERT_TRUE(stamping.enabled(IDC_STAMP_TEXT));
      // This pending text must not survive: the profile applied on the Templates page replaces it.
      stamping.type(IDC_STAMP_TEXT, u"pending");
      ASSERT_GE(TabWith(sheet, kTemplatesButton), 0);
      sheet.current_page().click(kTemplatesButton);
      if (c.changeAfterwards) {
        // TabWith is used here only to switch back to the Stamping tab.
        TabWith(sheet, IDC_STAMP_CARET_BAR);
        DialogSession shown = sheet.current_page();
        EXPECT_EQ(shown.text(IDC_STAMP_TEXT), u"profile %User%");
        shown.choose(IDC_STAMP_PAGE_POSITION, 3);
      }
      sheet.ok();
    });
    EXPECT_EQ(Stored(), c.after);
  }
  InstallDialogs(previous);
}

// A definition made on the page is stored on OK, and a job printed with the resulting device mode
// carries it into its ticket, with the file-name field filled from the printed document's path.
TEST_F(StampingPageInSheet, StampDefinedOnThePageReachesTheTicket) {
  Store(kBefore);
  devMode_->StampExist = 0;
  driver().expect_message_box(IDOK);  // the full-page warning
  EXPECT_EQ(RunPage([&](DialogSession& sheet, DialogSession& page) {
              page.choose(IDC_STAMP_SELECTION, 1);
              page.choose(IDC_STAMP_PAGE_POSITION, 3);
              page.choose(IDC_STAMP_FONT, 1);
              page.type(IDC_STAMP_SIZE, u"16");
              page.type(IDC_STAMP_TEXT, u"Plan ");
              page.click(IDC_STAMP_INSERT_FIELD);
              // Row 3 of the field list is "%DocFile%", inserted at the caret followed by a space.
              page.choose_list_item(IDC_STAMP_FIELD_LIST, 3);
              sheet.ok();
            }),
            IDOK);
  ASSERT_EQ(Stored(), (StoredStamp{1, 3, 1, 16, u"Plan %DocFile% "}));
  ASSERT_EQ(devMode_->StampExist, 1);

  const std::u16string ticket =
      entry_test::TicketOf(winplat::testing::print_rectangle_job(dialog_test::kPrinterName, &devMode_->dmPublic,
                                                                 u"C:\\plans\\tower.dwg"));
  ASSERT_FALSE(ticket.empty());
  // The stamp entry begins on its own line with "stamp "; its absence fails the test and prints
  // the whole ticket.
  const std::size_t stamp = ticket.find(u"\nstamp ");
  ASSERT_NE(stamp, std::u16string::npos) << winplat::to_utf8(ticket);
  // The checks below look only at the stamp entry: from its start up to 30 characters past
  // "fontname", long enough to hold the quoted font name.
  const std::u16string line = ticket.substr(stamp, ticket.find(u"fontname", stamp) + 30 - stamp);
  SCOPED_TRACE(winplat::to_utf8(line));
  // "%DocFile%" is replaced by the file name alone, "tower.dwg", without the folder.
  EXPECT_NE(line.find(u"\"Plan tower.dwg \""), std::u16string::npos) << "STTEXT with its field filled";
  EXPECT_NE(line.find(u"position ll shift"), std::u16string::npos) << "STPOS 3: bottom left";
  EXPECT_NE(line.find(u"size 16 pt"), std::u16string::npos) << "STFS";
  EXPECT_NE(line.find(u"fontname \"MS Gothic \""), std::u16string::npos) << "STFN 1";
}

}  // namespace
