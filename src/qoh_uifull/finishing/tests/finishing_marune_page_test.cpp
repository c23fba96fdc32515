// The integrated folder's finishing page in the whole document property sheet: its fold programs from the
// printer's controller (a loopback server), stored values that select their program again, manual changes
// that select the custom entry, and the seven fold values it stores.

#include "finishing/finishing_marune_page.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/dialog_requests.h"
#include "finishing/finishing_marune_page_ids.h"
#include "finishing/finishing_page_ids.h"
#include "finishing_pages_test_support.h"
#include "testing/loopback_http_server.h"

namespace {

using finishing_test::kAutomaticSource;
using finishing_test::kFoldProgramQuery;
using finishing_test::kMediaSourceCombo;
using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;
using winplat::ui::DialogSession;

// The sheet's finishing page is this page for the integrated folder.
class MaruneDialogs : public DialogRequests {
 public:
  std::unique_ptr<CPropertyPage> CreateFinishingPage(const FinishingPageRequest& request) {
    // Any other finishing page kind gets no page from this override.
    if (request.kind != FinishingPageKind::IntegratedFolder) return nullptr;
    // Installed in SetUp in place of the product's dialogs, so the sheet builds the page under
    // test from the sheet's request.
    return std::make_unique<CFinishingMarunePropertyPage>(request);
  }
};

// Holds the seven VornFoldProgram fields in one fixed order (use default, action, method, default
// packet size, width, height, binding strip), the same order StoreFold and StoredFold use.
struct Stored {
  std::int32_t values[7];
  // The defaulted comparison compares the array element by element, so EXPECT_EQ on two Stored
  // values checks all seven.
  bool operator==(const Stored&) const = default;
};

// gtest uses this to print a Stored in failure messages as its seven numbers.
void PrintTo(const Stored& s, std::ostream* out) {
  for (const std::int32_t v : s.values) *out << v << ' ';
}

class FinishingMarunePageTest : public finishing_test::FinishingPagesTest {
 protected:
  void SetUp() override {
    FinishingPagesTest::SetUp();
    // The product's dialogs are kept so TearDown can put them back.
    productDialogs_ = InstallDialogs(&dialogs_);
    server_ = std::make_unique<LoopbackHttpServer>();
    // Requests to the folder's host name reach the loopback server at the folder address, where
    // the page asks for its fold programs.
    server_->expose_as(winplat::to_utf8(finishing_test::kFolderHost), finishing_test::kFolderAddress);
    ASSERT_NO_FATAL_FAILURE(finishing_test::StoreIntegratedFolder(printer_));
    // The integrated folder and its description are stored before any test shows the sheet.
    StoreFolderDescription(finishing_test::IntegratedFolderFields());
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the server stops first, then the product's dialogs return.
    server_.reset();
    InstallDialogs(productDialogs_);
    FinishingPagesTest::TearDown();
  }

  void StoreFolderWord(std::int32_t word) { ASSERT_NO_FATAL_FAILURE(finishing_test::StoreFolderWord(printer_, word)); }
  // Replaces the reply to the fold program query; tests call it before each showing of the page.
  void ServeExample() { server_->serve(kFoldProgramQuery, finishing_test::ExampleFoldPrograms()); }
  void StoreFold(const Stored& stored) {
    DriverDevMode& s = *devMode_;
    // Pointers in Stored's order, so index i of the array writes the field of stored.values[i].
    std::int32_t* fields[] = {&s.VornFoldProgram_bUseDefault,  &s.VornFoldProgram_eFoldAction,
                              &s.VornFoldProgram_eFoldMethod,  &s.VornFoldProgram_bUseDefaultPacketSize,
                              &s.VornFoldProgram_iWidth,       &s.VornFoldProgram_iHeight,
                              &s.VornFoldProgram_iBindingStrip};
    for (std::size_t i = 0; i < 7; ++i) *fields[i] = stored.values[i];
  }
  Stored StoredFold() const {
    const DriverDevMode& s = *devMode_;
    return {{s.VornFoldProgram_bUseDefault, s.VornFoldProgram_eFoldAction, s.VornFoldProgram_eFoldMethod,
             s.VornFoldProgram_bUseDefaultPacketSize, s.VornFoldProgram_iWidth, s.VornFoldProgram_iHeight,
             s.VornFoldProgram_iBindingStrip}};
  }

  // Shows the sheet, lets the folder be chosen on the Basic page, plays the user on the finishing page and
  // ends the sheet with OK.
  void OnPage(const std::function<void(DialogSession& page)>& script) {
    // Waits for the page that holds the program combo and hands the script only that page.
    OnFinishingPage(IDC_MARUNE_PROGRAM, [&](DialogSession&, DialogSession& page) { script(page); });
  }
  static std::vector<std::u16string> Items(DialogSession& page, int id) { return finishing_test::ComboItems(page, id); }

  MaruneDialogs dialogs_;
  DialogRequests* productDialogs_ = nullptr;
  std::unique_ptr<LoopbackHttpServer> server_;
};

using Texts = std::vector<std::u16string>;

TEST_F(FinishingMarunePageTest, ListsThePrintersProgramsAndTranslatesItsTexts) {
  ServeExample();
  OnPage([&](DialogSession& page) {
    // Entry 0 is Default, 1 to 3 the printer's samples and 4 Custom; later tests select by these
    // indexes.
    EXPECT_EQ(Items(page, IDC_MARUNE_PROGRAM), (Texts{u"Default", u"Fold program sample 1", u"Fold program sample 2",
                                                      u"Fold program sample 3", u"Custom"}));
    EXPECT_EQ(Items(page, IDC_MARUNE_ACTION), (Texts{u"First fold only", u"Full fold", u"Fold and reinforce"}));
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_PROGRAM_LABEL)), "Fold program");
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_CORNER_LABEL)), "Page corner to show on top");
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_WIDTH_UNIT)), "mm");
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_STRIP_LIMITS)), "[10 ... 30]");
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_HEIGHT_LIMITS)), "[250, 297]");
  });
  // One showing of the page asks the printer once.
  EXPECT_EQ(server_->requests().size(), 1u);
}

TEST_F(FinishingMarunePageTest, StoredValuesSelectTheirProgramAgain) {
  // Leaving the page stores what it shows: a first fold keeps the nearest allowed height, which it does not
  // use, and a full fold keeps width and strip within the folder's 230 mm.
  struct Case {
    const char* name;
    bool serve;
    Stored stored;
    int item;
    Stored after;
  };
  // Sample 3 traced: its stored height 0 comes back as 250, the lower end of the "[250, 297]"
  // limits, since a first fold keeps the nearest allowed height.
  const Case cases[] = {
      {"sample 3: first fold, compact, 100 mm", true, {{0, 0, 0, 0, 100, 0, 0}}, 3, {{0, 0, 0, 0, 100, 250, 0}}},
      {"sample 2: fold and reinforce, 210 x 297 mm", true, {{0, 2, 2, 0, 210, 297, 0}}, 2, {{0, 2, 2, 0, 210, 297, 0}}},
      {"sample 1: full fold, binding edge 25 mm", true, {{0, 1, 3, 0, 210, 297, 25}}, 1, {{0, 1, 3, 0, 210, 297, 20}}},
      {"the default entry", true, {{1, 0, 0, 0, 0, 0, 0}}, 0, {{1, 0, 0, 0, 0, 0, 0}}},
      {"values of no program", true, {{0, 0, 0, 0, 120, 0, 0}}, 4, {{0, 0, 0, 0, 120, 250, 0}}},
      {"the printer dropped the program", false, {{0, 0, 0, 0, 100, 0, 0}}, 1, {{0, 0, 0, 0, 100, 250, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.serve) {
      ServeExample();
    } else {
      HttpReply withoutPrograms;
      // An empty finisher element answers the query with no fold programs.
      withoutPrograms.body = "<finisher/>";
      server_->serve(kFoldProgramQuery, withoutPrograms);
    }
    StoreFold(c.stored);
    // Each case shows the sheet again with the reply and values set just above.
    OnPage([&](DialogSession& page) { EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), c.item); });
    EXPECT_EQ(StoredFold(), c.after);
  }
}

TEST_F(FinishingMarunePageTest, StoresTheSevenValuesOfItsChoice) {
  struct Case {
    const char* name;
    std::function<void(DialogSession&)> play;
    Stored stored;
  };
  const Case cases[] = {
      {"the default entry", [](DialogSession& page) { page.choose(IDC_MARUNE_PROGRAM, 0); }, {{1, 0, 0, 0, 0, 0, 0}}},
      // 210 mm and a strip of 25 mm exceed the folder's 230 mm: the strip is cut to 20.
      {"sample 1", [](DialogSession& page) { page.choose(IDC_MARUNE_PROGRAM, 1); }, {{0, 1, 3, 0, 210, 297, 20}}},
      {"sample 2", [](DialogSession& page) { page.choose(IDC_MARUNE_PROGRAM, 2); }, {{0, 2, 2, 0, 210, 297, 0}}},
      {"sample 3", [](DialogSession& page) { page.choose(IDC_MARUNE_PROGRAM, 3); }, {{0, 0, 0, 0, 100, 250, 0}}},
      {"the default packet size",
       [](DialogSession& page) {
         // Choosing sample 1 first, then asking for the default packet size, moves the selection
         // to Custom; the stored width and height become 0 while the strip keeps 20.
         page.choose(IDC_MARUNE_PROGRAM, 1);
         page.click(IDC_MARUNE_PACKET_DEFAULT);
         EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), 4);
       },
       {{0, 1, 3, 1, 0, 0, 20}}},
      {"a width typed past its maximum",
       [](DialogSession& page) {
         page.choose(IDC_MARUNE_PROGRAM, 3);
         // 500 exceeds the width limit; the page keeps the maximum, 220, once focus leaves the
         // edit.
         page.type(IDC_MARUNE_WIDTH, u"500");
         page.focus(IDC_MARUNE_PROGRAM);
         EXPECT_EQ(utf8(page.text(IDC_MARUNE_WIDTH)), "220");
         EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), 4);
       },
       {{0, 0, 0, 0, 220, 250, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServeExample();
    // Each case starts from 120 mm, values of no program, so every choice is a change.
    StoreFold({{0, 0, 0, 0, 120, 0, 0}});
    OnPage(c.play);
    EXPECT_EQ(StoredFold(), c.stored);
  }
}

TEST_F(FinishingMarunePageTest, TabbingOutOfAnUnchangedEditSelectsTheCustomEntry) {
  ServeExample();
  StoreFold({{0, 0, 0, 0, 100, 0, 0}});
  OnPage([&](DialogSession& page) {
    // The stored 100 mm first fold matches sample 3.
    ASSERT_EQ(page.current(IDC_MARUNE_PROGRAM), 3);
    page.focus(IDC_MARUNE_WIDTH);
    // Only entering and leaving the edit, with no typing, is enough to select Custom; the width
    // stays 100.
    page.focus(IDC_MARUNE_PROGRAM);
    EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), 4);
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_WIDTH)), "100");
  });
  EXPECT_EQ(StoredFold(), (Stored{{0, 0, 0, 0, 100, 250, 0}}));
}

TEST_F(FinishingMarunePageTest, AFoldActionChangeNarrowsTheMethodsAndSelectsTheCustomEntry) {
  ServeExample();
  // Action 1, method 0 at 150 x 297 mm matches no sample, so Custom is shown first.
  StoreFold({{0, 1, 0, 0, 150, 297, 0}});
  OnPage([&](DialogSession& page) {
    EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), 4);
    page.choose(IDC_MARUNE_PROGRAM, 3);
    EXPECT_EQ(Items(page, IDC_MARUNE_METHOD), (Texts{u"Compact fold", u"With same size back", u"With binding edge"}));
    // Action 2 leaves a single method, shows the height edit and hides the strip edit.
    page.choose(IDC_MARUNE_ACTION, 2);
    EXPECT_EQ(Items(page, IDC_MARUNE_METHOD), Texts{u"With same size back"});
    EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), 4);
    EXPECT_TRUE(page.visible(IDC_MARUNE_HEIGHT));
    EXPECT_FALSE(page.visible(IDC_MARUNE_STRIP));
  });
  // The fold and reinforce width class starts at 180 mm; the first fold's program left the nearest height.
  EXPECT_EQ(StoredFold(), (Stored{{0, 2, 2, 0, 180, 250, 0}}));
}

TEST_F(FinishingMarunePageTest, AUnitChangeResetsTheLengthsToTheirDefaults) {
  ServeExample();
  StoreFold({{0, 1, 3, 0, 150, 297, 15}});
  Show(0, [&](DialogSession& sheet) {
    // Tab 0 is the Basic page; the automatic source lets the folder be used.
    sheet.current_page().choose(kMediaSourceCombo, kAutomaticSource);
    ASSERT_TRUE(ShowPageWith(sheet, IDC_MARUNE_PROGRAM));
    EXPECT_EQ(utf8(sheet.current_page().text(IDC_MARUNE_STRIP)), "15");
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    // Another page switches the sheet's settings to inches.
    devMode_->UnitsMM = 0;
    ASSERT_TRUE(ShowPageWith(sheet, IDC_MARUNE_PROGRAM));
    DialogSession page = sheet.current_page();
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_WIDTH_UNIT)), "inch");
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_STRIP)), "0.7");  // 20 mm
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_WIDTH)), "7.4");  // 190 mm
    EXPECT_EQ(utf8(page.text(IDC_MARUNE_STRIP_LIMITS)), "[0.4 ... 1.2]");
    sheet.ok();
  });
}

TEST_F(FinishingMarunePageTest, WithoutATicketEveryFinishingControlIsDisabled) {
  ServeExample();
  // Without a ticket every finishing control, the foldmate box included, is disabled.
  devMode_->TicketAv = 0;
  StoreFold({{0, 1, 3, 0, 150, 297, 15}});
  Show(0, [&](DialogSession& sheet) {
    ASSERT_TRUE(ShowPageWith(sheet, IDC_MARUNE_PROGRAM));
    DialogSession page = sheet.current_page();
    for (const int id : {IDC_MARUNE_FINISHING, IDC_MARUNE_PROGRAM, IDC_MARUNE_ACTION, IDC_MARUNE_WIDTH,
                         IDC_MARUNE_CORNER, IDC_FIN_FOLDMATE}) {
      EXPECT_FALSE(page.enabled(id)) << id;
    }
    sheet.ok();
  });
}

TEST_F(FinishingMarunePageTest, WithoutTheIntegratedFolderTheFoldmateBoxSetsThePageCorner) {
  // A folder word of 0 means no integrated folder: the foldmate box replaces the program combo.
  StoreFolderWord(0);
  struct Case {
    bool check;
    std::int32_t supJfm;
    std::int32_t pageCorner;
  };
  // Each case starts SupJFM opposite to the box's expected state, so one click flips it: checking
  // gives SupJFM 1 and PageCorn 0, clearing gives SupJFM 0 and PageCorn 9999.
  for (const Case& c : {Case{true, 1, 0}, Case{false, 0, 9999}}) {
    SCOPED_TRACE(c.check);
    devMode_->SupJFM = c.check ? 0 : 1;
    OnPage([&](DialogSession& page) {
      EXPECT_TRUE(page.visible(IDC_FIN_FOLDMATE));
      EXPECT_FALSE(page.visible(IDC_MARUNE_PROGRAM));
      EXPECT_FALSE(page.enabled(IDC_MARUNE_CORNER));
      EXPECT_EQ(utf8(page.text(IDC_MARUNE_CORNER_LABEL)), "Fold Method");
      page.click(IDC_FIN_FOLDMATE);
    });
    EXPECT_EQ(devMode_->SupJFM, c.supJfm);
    EXPECT_EQ(devMode_->PageCorn, c.pageCorner);
  }
  // The printer is not asked for fold programs without the integrated folder.
  EXPECT_TRUE(server_->requests().empty());
}

TEST_F(FinishingMarunePageTest, AMediaThatCannotBeFoldedRemovesTheFolder) {
  // The automatic source is not chosen here, so the Basic page's first roll stays selected.
  ServeExample();
  Show(0, [&](DialogSession& sheet) {
    // The Basic page's first roll, which it selects, cannot be folded.
    ASSERT_TRUE(ShowPageWith(sheet, IDC_MARUNE_PROGRAM));
    DialogSession page = sheet.current_page();
    EXPECT_FALSE(page.visible(IDC_MARUNE_PROGRAM));
    sheet.ok();
  });
  // Leaving the folder unavailable is what the sheet stores on OK.
  EXPECT_EQ(devMode_->FoldedAv, 0);
}

TEST_F(FinishingMarunePageTest, DefaultsKeepTheStoredFoldValues) {
  ServeExample();
  StoreFold({{0, 0, 0, 0, 100, 250, 0}});
  OnPage([&](DialogSession& page) {
    ASSERT_EQ(page.current(IDC_MARUNE_PROGRAM), 3);
    page.choose(IDC_MARUNE_PROGRAM, 2);
    // The default button reloads the controls from the settings, which still hold sample 3's
    // values.
    page.click(IDC_FIN_DEFAULT);
    // The settings still hold the values stored before: their program comes back.
    EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), 3);
  });
}

TEST_F(FinishingMarunePageTest, TheMethodIconFollowsTheFoldMethod) {
  ServeExample();
  StoreFold({{0, 1, 0, 0, 150, 297, 0}});
  OnPage([&](DialogSession& page) {
    // STM_GETICON returns the handle the static control shows, so the handles can be compared.
    const auto icon = [&] { return SendMessageW(page.item(IDC_MARUNE_METHOD_ICON), STM_GETICON, 0, 0); };
    const LRESULT compact = icon();
    EXPECT_NE(compact, 0);
    // Method 2 (binding edge) shows the strip edit; method 1 hides it again, each with its own
    // icon.
    page.choose(IDC_MARUNE_METHOD, 2);
    const LRESULT bindingEdge = icon();
    EXPECT_NE(bindingEdge, compact);
    EXPECT_TRUE(page.visible(IDC_MARUNE_STRIP));
    page.choose(IDC_MARUNE_METHOD, 1);
    EXPECT_NE(icon(), bindingEdge);
    EXPECT_NE(icon(), compact);
    EXPECT_FALSE(page.visible(IDC_MARUNE_STRIP));
  });
}

}  // namespace
