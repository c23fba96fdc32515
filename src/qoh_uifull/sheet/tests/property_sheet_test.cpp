// The document property sheet and ShowRealPreferencies over a printer of the colour model: the per-user
// settings and the settings prepared before the sheet, the caller's lock, the language DLL the sheet loads,
// the sheet's buttons, icon, tabs and titles, the finishing page asked for and when it is dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "base/locale.h"
#include "base/seams.h"
#include "base/sysinfo.h"
#include "dialog_test_support.h"
#include "sheet_test_support.h"
#include "entry/dialog_requests.h"
#include "entry/language_dll.h"
#include "entry/own_module.h"
#include "sheet/cut_size_page_ids.h"
#include "sheet/finishing_page_request.h"
#include "sheet/image_page_template.h"
#include "sheet/my_property_sheet.h"
#include "sheet/sheet_icon_ids.h"
#include "sheet/sheet_page_removal.h"
#include "sheet/sheet_tab_rows.h"
#include "sheet/show_real_preferencies.h"
#include "ui/afxdlgs.h"
#include "ui/compstui.h"

namespace {

using dialog_test::kGerman;
using sheet_test::kCaption;
using sheet_test::TabTitles;

// A finishing page of the test's own (any template of the module serves): it applies as the pages do, by
// storing 1 in the sheet's result cell.
class TestFinishingPage : public CPropertyPage {
 public:
  // IDD_CUT_SIZE serves only as a template that exists in the module. result points into the
  // sheet's context and must outlive the page.
  explicit TestFinishingPage(std::int32_t* result) : CPropertyPage(IDD_CUT_SIZE), result_(result) {}

 protected:
  // Returning TRUE accepts the apply; storing kSheetResultApplied is what lets the tests see OK or
  // Apply in the sheet's result.
  BOOL OnApply() {
    *result_ = kSheetResultApplied;
    return TRUE;
  }

 private:
  std::int32_t* result_;
};

// Records each finishing page request and answers the test's page when asked to.
class RecordingDialogs : public DialogRequests {
 public:
  // Every request is recorded, even when no page is given back. Returning nullptr is how the tests
  // run the sheet without a finishing page.
  std::unique_ptr<CPropertyPage> CreateFinishingPage(const FinishingPageRequest& request) {
    requests.push_back(request);
    if (!answerPage) return nullptr;
    return std::make_unique<TestFinishingPage>(request.result);
  }
  bool answerPage = false;
  std::vector<FinishingPageRequest> requests;
};

class PropertySheetTest : public sheet_test::SheetTest {
 protected:
  // The recording handler is installed for this test only; the previous one is put back in
  // TearDown so later tests see what they had before.
  void SetUp() override {
    SheetTest::SetUp();
    previous_ = InstallDialogs(&dialogs_);
  }
  void TearDown() override {
    InstallDialogs(previous_);
    SheetTest::TearDown();
  }

  // A description that offers every finisher and stamps, so that the sheet keeps its finishing page.
  void StoreFinishingDescription(std::int32_t folderType, std::int32_t folderFlavor) {
    // Each pair writes an int32 at a byte offset of PrinterDescription. FinisherAlwaysPresentBit0
    // set to 1 is enough to keep the finishing page, as the removal table below shows.
    StoreDescriptionWith({{offsetof(PrinterDescription, FolderType), folderType},
                          {offsetof(PrinterDescription, FolderFlavor), folderFlavor},
                          {offsetof(PrinterDescription, FinisherAlwaysPresentBit0), 1}});
  }

  static bool HasTab(winplat::ui::DialogSession& session, std::u16string_view title) {
    const std::vector<std::u16string> titles = TabTitles(session);
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  }

  RecordingDialogs dialogs_;
  DialogRequests* previous_ = nullptr;
};

// Nothing is stored under "RegVal" at first, so the sheet writes the DEVMODE's language, units and
// conflict display there, in that order. It also fills in the user name and the controller version
// taken from printer data "F253A".
TEST_F(PropertySheetTest, FirstUseStoresTheUsersSettingsAndLaterUsesReadThem) {
  devMode_->LanguageIndex = kGerman;
  devMode_->UnitsMM = 0;
  devMode_->ShowConflicts = 1;
  char16_t version[] = u"4.2.17";
  // sizeof version counts the terminator, seven char16_t in all, so the stored string reads back
  // complete.
  ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"F253A"), REG_SZ, reinterpret_cast<BYTE*>(version),
                            sizeof version),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Show(0, [](winplat::ui::DialogSession& session) { session.cancel(); }), kSheetResultCancelled);

  CRegistryOperations store(printer_);
  std::int32_t stored[3] = {};
  // stored[0] is the language index, stored[1] UnitsMM and stored[2] ShowConflicts, matching the
  // three values set above.
  ASSERT_EQ(store.ReadUserSettings(stored), ERROR_SUCCESS) << "\"RegVal\" written at the first use";
  EXPECT_EQ(stored[0], kGerman);
  EXPECT_EQ(stored[1], 0);
  EXPECT_EQ(stored[2], 1);
  WCHAR user[257] = {};
  DWORD size = 256;
  ASSERT_TRUE(GetUserNameW(user, &size));
  EXPECT_EQ(std::u16string(devMode_->UserName), std::u16string(user));
  EXPECT_EQ(std::u16string(devMode_->ControllerVersion), u"4.2.17");

  // The user's stored choice wins over the settings passed in.
  const std::int32_t chosen[3] = {0, 1, 0};
  ASSERT_EQ(store.WriteUserSettings(chosen), ERROR_SUCCESS);
  // The name is filled with 'x' and has no terminator, so a sheet that only wrote over the start
  // of it would fail the compare below.
  std::fill(std::begin(devMode_->UserName), std::end(devMode_->UserName), u'x');
  EXPECT_EQ(Show(0, [](winplat::ui::DialogSession& session) { session.cancel(); }), kSheetResultCancelled);
  EXPECT_EQ(devMode_->LanguageIndex, 0);
  EXPECT_EQ(devMode_->UnitsMM, 1);
  EXPECT_EQ(devMode_->ShowConflicts, 0);
  EXPECT_EQ(std::u16string(devMode_->UserName), std::u16string(user)) << "the old name cleared first";
}

// With DM_USER_DEFAULT the Apply button exists; without it, session.item throws because the
// control is absent. Help, the icon and both extended styles are checked in both modes.
TEST_F(PropertySheetTest, ApplyButtonOnlyForTheUsersDefaultsWithHelpIconAndStyles) {
  StoreFinishingDescription(0, 0);
  dialogs_.answerPage = true;
  for (const DWORD mode : {DWORD{0}, DWORD{DM_USER_DEFAULT}}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Show(mode,
                   [&](winplat::ui::DialogSession& session) {
                     EXPECT_EQ(session.caption(), kCaption);
                     EXPECT_TRUE(session.visible(IDHELP));
                     if (mode & DM_USER_DEFAULT) {
                       EXPECT_TRUE(session.visible(ID_APPLY_NOW));
                     } else {
                       EXPECT_THROW(session.item(ID_APPLY_NOW), std::runtime_error);
                     }
                     // LoadIconW returns the shared handle for a resource, so comparing handles
                     // shows that the sheet set this very icon.
                     const HICON icon = LoadIconW(OwnModule(), MAKEINTRESOURCEW(IDI_PROPERTY_SHEET));
                     ASSERT_NE(icon, nullptr);
                     EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(session.handle(), WM_GETICON, ICON_BIG, 0)), icon);
                     const LONG exStyle = GetWindowLongW(session.handle(), GWL_EXSTYLE);
                     EXPECT_EQ(exStyle & (WS_EX_CONTEXTHELP | WS_EX_APPWINDOW),
                               static_cast<LONG>(WS_EX_CONTEXTHELP | WS_EX_APPWINDOW));
                     session.cancel();
                   }),
              kSheetResultCancelled);
  }
}

TEST_F(PropertySheetTest, ResultFollowsOkApplyAndCancel) {
  StoreFinishingDescription(0, 0);
  dialogs_.answerPage = true;
  EXPECT_EQ(Show(0, [](winplat::ui::DialogSession& session) { session.ok(); }), kSheetResultApplied);
  EXPECT_EQ(Show(0, [](winplat::ui::DialogSession& session) { session.cancel(); }), kSheetResultCancelled);
  // Applied, then cancelled: the settings were applied.
  EXPECT_EQ(Show(DM_USER_DEFAULT,
                 [](winplat::ui::DialogSession& session) {
                   // PSM_CHANGED marks the page as changed; without it the property sheet keeps
                   // Apply disabled and the click would apply nothing.
                   SendMessageW(session.handle(), PSM_CHANGED,
                                reinterpret_cast<WPARAM>(session.current_page().handle()), 0);
                   session.click(ID_APPLY_NOW);
                   session.cancel();
                 }),
            kSheetResultApplied);
}

// Each close path runs both with and without a finishing page, since the page adds its own apply
// path to the sheet.
TEST_F(PropertySheetTest, CallersLockIsLeftOnceTheBasicPageStartedAndExactlyOnceOnEveryPath) {
  struct Case {
    const char* what;
    DWORD mode;
    winplat::ui::DialogScript close;
  };
  StoreFinishingDescription(0, 0);
  const Case cases[] = {
      {"OK", 0, [](winplat::ui::DialogSession& session) { session.ok(); }},
      {"Cancel", 0, [](winplat::ui::DialogSession& session) { session.cancel(); }},
      {"Apply, then Cancel", DM_USER_DEFAULT,
       [](winplat::ui::DialogSession& session) {
         SendMessageW(session.handle(), PSM_CHANGED, reinterpret_cast<WPARAM>(session.current_page().handle()), 0);
         session.click(ID_APPLY_NOW);
         session.cancel();
       }},
  };
  for (const bool finishingPage : {false, true}) {
    dialogs_.answerPage = finishingPage;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (finishingPage ? " with a finishing page" : ""));
      // The caller holds the lock for the call alone: another thread gets it once the Basic page started.
      Show(c.mode, [&](winplat::ui::DialogSession& session) {
        // Checked from inside the dialog, so this proves the lock was left before the sheet
        // closed, not at return.
        EXPECT_TRUE(LockFreeForOthers()) << "left at the end of the Basic page's start";
        c.close(session);
      });
      EXPECT_TRUE(LockFreeForOthers());
      // The caller holds it twice, once of its own: the call leaves only its own hold.
      EnterCriticalSection(&lock_);
      // Inside the dialog only the test's own hold remains, so the count of 1 shows the call left
      // its own hold exactly once.
      Show(c.mode, [&](winplat::ui::DialogSession& session) {
        EXPECT_EQ(lock_.RecursionCount, 1);
        c.close(session);
      });
      EXPECT_EQ(lock_.RecursionCount, 1);
      EXPECT_FALSE(LockFreeForOthers()) << "the caller's own hold is still there";
      LeaveCriticalSection(&lock_);
      EXPECT_TRUE(LockFreeForOthers());
    }
  }
  // A DEVMODE without its private part gets no sheet; the lock is left before the call returns.
  devMode_->dmPublic.dmDriverExtra = 16;
  // Entered twice: one hold is the one the call leaves and the other is the test's own, which must
  // survive the call.
  EnterCriticalSection(&lock_);
  EnterCriticalSection(&lock_);
  EXPECT_EQ(ShowRealPreferencies(printer_, &devMode_->dmPublic, kCaption, &lock_, 0), kSheetResultCancelled);
  EXPECT_FALSE(LockFreeForOthers());
  LeaveCriticalSection(&lock_);
  EXPECT_TRUE(LockFreeForOthers());
}

TEST_F(PropertySheetTest, LanguageDllOfAnotherHolderOutlivesTheSheet) {
  StoreFinishingDescription(0, 0);
  dialogs_.answerPage = true;
  devMode_->LanguageIndex = kGerman;
  // The test holds its own reference to the German DLL, so the sheet's load and release must not
  // drop this one.
  const HMODULE held = LoadLanguageDll(kGerman, printer_, nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(Show(0,
                 [&](winplat::ui::DialogSession& session) {
                   const std::vector<std::u16string> titles = TabTitles(session);
                   ASSERT_FALSE(titles.empty());
                   // The DLL answers every string id with "de " and the id, so each tab shows that
                   // it came from the German DLL.
                   for (const std::u16string& title : titles) EXPECT_EQ(title.substr(0, 3), u"de ");
                   EXPECT_EQ(titles.front(), u"de 6141");
                   EXPECT_TRUE(HasTab(session, u"de 3173"));
                   session.cancel();
                 }),
            kSheetResultCancelled);
  using GetStringFn = int(WINAPI*)(UINT, WCHAR*, int);
  // Finding GetString after the sheet closed shows the module is still mapped; the FreeLibrary
  // below gives back only the test's own reference.
  const auto getString = reinterpret_cast<GetStringFn>(GetProcAddress(held, "GetString"));
  ASSERT_NE(getString, nullptr) << "the sheet released the DLL under its other holder";
  WCHAR text[20] = {};
  EXPECT_GT(getString(6141, text, 20), 0);
  EXPECT_EQ(std::u16string(text), u"de 6141");
  EXPECT_TRUE(FreeLibrary(held));
}

// Type 1 with flavour 1 or 3 gives IntegratedFolder, and type 2 with any flavour gives
// SecondFolderFamily. All other rows give General. Exactly one request is made per sheet.
TEST_F(PropertySheetTest, FinishingPageAskedByFolderAndDroppedWithoutFinishers) {
  struct Case {
    std::int32_t folderType;
    std::int32_t folderFlavor;
    FinishingPageKind kind;
  };
  const Case cases[] = {
      {0, 0, FinishingPageKind::General},           {1, 0, FinishingPageKind::General},
      {1, 2, FinishingPageKind::General},           {1, 1, FinishingPageKind::IntegratedFolder},
      {1, 3, FinishingPageKind::IntegratedFolder},  {2, 0, FinishingPageKind::SecondFolderFamily},
      {2, 1, FinishingPageKind::SecondFolderFamily}, {3, 1, FinishingPageKind::General},
  };
  // Language 0 takes the English texts, so the tab titles can be compared with "Basic" and
  // "Finishing".
  devMode_->LanguageIndex = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.folderType) + "/" + std::to_string(c.folderFlavor));
    StoreFinishingDescription(c.folderType, c.folderFlavor);
    dialogs_.requests.clear();
    dialogs_.answerPage = true;
    EXPECT_EQ(Show(0,
                   [&](winplat::ui::DialogSession& session) {
                     EXPECT_EQ(TabTitles(session).front(), u"Basic");
                     EXPECT_TRUE(HasTab(session, u"Finishing"));
                     session.cancel();
                   }),
              kSheetResultCancelled);
    ASSERT_EQ(dialogs_.requests.size(), 1u);
    const FinishingPageRequest& request = dialogs_.requests[0];
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.devMode, devMode_.get());
    EXPECT_EQ(request.printer, printer_);
    EXPECT_NE(request.result, nullptr);
    EXPECT_EQ(request.languageIndex, devMode_->LanguageIndex);
  }

  // No finisher flag and none of bits 5 to 8: the page goes; any of them keeps it.
  struct Removal {
    std::size_t flag;
    std::int32_t value;
    bool kept;
  };
  // For example 0x1F sets bits 0 to 4 and still drops the page, while 0x20 (bit 5) or 0x100 (bit
  // 8) keeps it. So do the separate Bit2 and Bit4 fields.
  const Removal removals[] = {
      {offsetof(PrinterDescription, FinisherAlwaysPresent), 0, false},
      {offsetof(PrinterDescription, FinisherAlwaysPresent), 0x1F, false},
      {offsetof(PrinterDescription, FinisherAlwaysPresent), 0x20, true},
      {offsetof(PrinterDescription, FinisherAlwaysPresent), 0x100, true},
      {offsetof(PrinterDescription, FinisherAlwaysPresentBit2), 1, true},
      {offsetof(PrinterDescription, FinisherAlwaysPresentBit4), 1, true},
  };
  for (const Removal& r : removals) {
    SCOPED_TRACE(std::to_string(r.flag) + " " + std::to_string(r.value));
    // All six finisher fields are zeroed first, so the case's own pair, appended last, is the only
    // non-zero one. The kept rows with FinisherAlwaysPresent show that the later pair for the same
    // offset wins.
    std::vector<std::pair<std::size_t, std::int32_t>> fields = {
        {offsetof(PrinterDescription, FinisherAlwaysPresent), 0},
        {offsetof(PrinterDescription, FinisherAlwaysPresentBit0), 0},
        {offsetof(PrinterDescription, FinisherAlwaysPresentBit1), 0},
        {offsetof(PrinterDescription, FinisherAlwaysPresentBit2), 0},
        {offsetof(PrinterDescription, FinisherAlwaysPresentBit3), 0},
        {offsetof(PrinterDescription, FinisherAlwaysPresentBit4), 0}};
    fields.emplace_back(r.flag, r.value);
    StoreDescriptionWith(fields);
    EXPECT_EQ(Show(0,
                   [&](winplat::ui::DialogSession& session) {
                     EXPECT_EQ(HasTab(session, u"Finishing"), r.kept);
                     session.cancel();
                   }),
              kSheetResultCancelled);
  }
}

TEST_F(PropertySheetTest, IntegratedFolderGetsTheStoredFolderWordAndSoundFoldValues) {
  PrinterDescription description{};
  description.FolderType = 1;
  description.FolderFlavor = 1;
  context_.description = &description;
  std::int32_t result = kSheetResultCancelled;
  context_.result = &result;
  devMode_->UnitsMM = 1;
  CRegistryOperations store(printer_);

  // Nothing stored: the word 0.
  devMode_->FoldProgramFlags = 77;
  // With no finisher options stored, the word is 0, and the DEVMODE's stale 77 is replaced by it.
  FinishingPageRequest request = MakeFinishingPageRequest(context_, store);
  EXPECT_EQ(request.kind, FinishingPageKind::IntegratedFolder);
  EXPECT_EQ(request.folderWord, 0);
  EXPECT_EQ(devMode_->FoldProgramFlags, 0);

  FinisherOptions options{};
  options.F[10] = 0x3D;  // bits 0, 2, 3, 4, 5
  ASSERT_EQ(store.StoreFinisherOptions(&options), 0);
  struct Fold {
    std::int32_t action;
    std::int32_t method;
    std::int32_t soundAction;
    std::int32_t soundMethod;
  };
  // The pairs (0,0), (2,3) and (1,2) stand as given, while (3,1), (-1,4) and (9999,9999) end as
  // 9999 in both fields. The request's foldAction follows the corrected value.
  const Fold folds[] = {{0, 0, 0, 0},        {2, 3, 2, 3},       {3, 1, 9999, 9999},     {-1, 4, 9999, 9999},
                        {9999, 9999, 9999, 9999}, {1, 2, 1, 2}};
  for (const Fold& f : folds) {
    SCOPED_TRACE(std::to_string(f.action) + "/" + std::to_string(f.method));
    devMode_->VornFoldProgram_eFoldAction = f.action;
    devMode_->VornFoldProgram_eFoldMethod = f.method;
    request = MakeFinishingPageRequest(context_, store);
    EXPECT_EQ(request.folderWord, 0x3D);
    // folderBits reads bits 0, 2, 3, 4 and 5 of the word in that order; bit 1 is skipped. 0x3D has
    // all five set, giving five ones.
    EXPECT_EQ(std::vector<int>(std::begin(request.folderBits), std::end(request.folderBits)),
              (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(request.unitsMM, 1);
    EXPECT_EQ(devMode_->FoldProgramFlags, 0x3D);
    EXPECT_EQ(devMode_->VornFoldProgram_eFoldAction, f.soundAction);
    EXPECT_EQ(devMode_->VornFoldProgram_eFoldMethod, f.soundMethod);
    EXPECT_EQ(request.foldAction, f.soundAction);
  }
  options.F[10] = 0x12;  // bits 1 and 4
  ASSERT_EQ(store.StoreFinisherOptions(&options), 0);
  request = MakeFinishingPageRequest(context_, store);
  // With 0x12, of the five bits read, only bit 4 is set; it is the fourth entry, so the result is
  // {0,0,0,1,0}.
  EXPECT_EQ(std::vector<int>(std::begin(request.folderBits), std::end(request.folderBits)),
            (std::vector<int>{0, 0, 0, 1, 0}));

  // Other folders keep the settings as they are.
  description.FolderFlavor = 0;
  devMode_->FoldProgramFlags = 5;
  devMode_->VornFoldProgram_eFoldAction = 7;
  // Flavour 0 is not the integrated folder, so the request carries word 0 and the DEVMODE's fold
  // values are left as set.
  request = MakeFinishingPageRequest(context_, store);
  EXPECT_EQ(request.kind, FinishingPageKind::General);
  EXPECT_EQ(request.folderWord, 0);
  EXPECT_EQ(devMode_->FoldProgramFlags, 5);
  EXPECT_EQ(devMode_->VornFoldProgram_eFoldAction, 7);
}

TEST_F(PropertySheetTest, StampingKeptWhileStampsExist) {
  struct Case {
    std::int32_t stampExist;
    std::int32_t dynamic;
    std::int32_t storedAvailability;  // -1: none stored
    bool kept;
  };
  // Without dynamic stamp support, StampExist decides alone. With it, a stored availability
  // decides (0 drops, 1 keeps, even over StampExist 0), and with none stored StampExist stands.
  const Case cases[] = {{0, 0, -1, false}, {1, 0, -1, true}, {1, 1, 0, false}, {0, 1, 1, true}, {1, 1, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stampExist) + " " + std::to_string(c.dynamic) + " " +
                 std::to_string(c.storedAvailability));
    CRegistryOperations store(printer_);
    // Cleared for every case so a value stored by an earlier case does not count as this case's
    // stored availability.
    store.DeletePrinterValue(u"45D9E");
    if (c.storedAvailability >= 0) {
      ASSERT_EQ(store.StoreStampAvailability(&c.storedAvailability, 1), 0);
    }
    PrinterDescription description{};
    description.StampExist = c.stampExist;
    description.DynStampSup = c.dynamic;
    EXPECT_EQ(StampingPageWanted(description, store), c.kept);
    // StampingPageWanted also writes its answer back into StampExist, so the description agrees
    // with the decision.
    EXPECT_EQ(description.StampExist != 0, c.kept);
  }
}

// The rule as the sheet applies it: the help file of the printer's driver in the settings' language, the
// system's language through the locale seam and the model of the stored description.
TEST_F(PropertySheetTest, TabsInOneRowForRussianHelpOnAnotherSystem) {
  std::ofstream(root() / "c" / "staging" / "plotter.chm") << "help";
  // The driver names plotter.chm as its help file, copied into staging above. SheetTabsStacked
  // tests the help file's name, not its content.
  const winplat::testing::TestDriver helpDriver{u"Nimbel Help Plotter",
                                                dialog_test::Built(winplat::testing::output_dir() / "jivfyk.dll"),
                                                u"C:\\staging\\colour.def",
                                                dialog_test::Built(winplat::testing::output_dir() / "jivfykmui.dll"),
                                                u"C:\\staging\\plotter.chm",
                                                {}};
  ASSERT_TRUE(winplat::testing::add_test_driver(helpDriver, APD_COPY_NEW_FILES)) << GetLastError();
  const HANDLE helpPrinter = winplat::testing::add_test_printer(u"Nimbel Help Plotter 1", u"Nimbel Help Plotter");
  ASSERT_NE(helpPrinter, nullptr) << GetLastError();
  CRegistryOperations store(helpPrinter);
  // The printer is defined in the registry once; each case then changes only the stored
  // description and the user settings.
  ASSERT_EQ(store.DefinePrinterInReg(), 1);

  constexpr std::int32_t kRussian = 19;
  struct Case {
    std::int32_t language;
    LCID system;
    std::int32_t model;
    bool stacked;
  };
  // The one-row cases are Russian with model 21 on system 0x0409 and Russian with model 25 on
  // 0x0407. Switching the system to 0x0419, the model to 7 or the language to 0 stacks the tabs.
  const Case cases[] = {
      {kRussian, 0x0409, 21, false}, {kRussian, 0x0419, 21, true}, {kRussian, 0x0409, 7, true},
      {0, 0x0409, 21, true},         {kRussian, 0x0407, 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.system) + " " + std::to_string(c.model));
    winplat::seams::LocaleProfile locale = winplat::seams::locale();
    locale.system_locale = c.system;
    winplat::seams::set_locale(locale);
    StoreDescriptionWith(helpPrinter, {{offsetof(PrinterDescription, DrVer), c.model}});
    const std::int32_t userSettings[3] = {c.language, 1, 0};
    ASSERT_EQ(store.WriteUserSettings(userSettings), ERROR_SUCCESS);
    // The script is queued before the call because ShowRealPreferencies runs the sheet modally and
    // returns only after it closes.
    driver().expect_dialog([&](winplat::ui::DialogSession& session) {
      const LONG tabStyle = GetWindowLongW(session.item(IDC_PROPSHEET_TAB), GWL_STYLE);
      EXPECT_EQ((tabStyle & TCS_MULTILINE) != 0, c.stacked);
      session.cancel();
    });
    // Taken again for every case because each call leaves the caller's hold, as the lock test
    // above shows.
    EnterCriticalSection(&lock_);
    EXPECT_EQ(ShowRealPreferencies(helpPrinter, &devMode_->dmPublic, kCaption, &lock_, 0), kSheetResultCancelled);
  }
  ClosePrinter(helpPrinter);
}

// Only a help path ending in "_ru.chm", case-insensitively, keeps the tabs in one row, and only on
// a system other than kRussianLanguage. The model must also be one of those in the loop below.
// Every other row stacks.
TEST(SheetTabRows, StackedUnlessRussianHelpOnAnotherSystemForTheNarrowModels) {
  struct Case {
    const char16_t* help;
    LANGID system;
    std::int32_t model;
    bool stacked;
  };
  const Case cases[] = {
      {u"C:\\drv\\help\\plotter_ru.chm", 0x0409, 21, false},
      {u"C:\\DRV\\HELP\\PLOTTER_RU.CHM", 0x0407, 4, false},
      {u"C:\\drv\\help\\plotter_ru.chm", kRussianLanguage, 21, true},
      {u"C:\\drv\\help\\plotter_ru.chm", 0x0409, 7, true},
      {u"C:\\drv\\help\\plotter_en.chm", 0x0409, 21, true},
      {u"ru.chm", 0x0409, 21, true},  // at the very start: not a language suffix
      {u"", 0x0409, 25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.help) + " " + std::to_string(c.system) + " " + std::to_string(c.model));
    EXPECT_EQ(SheetTabsStacked(c.help, c.system, c.model), c.stacked);
  }
  // Every model in this list takes a single row with a Russian help file on system 0x0409.
  for (const std::int32_t model : {4, 5, 6, 8, 13, 21, 23, 24, 25}) {
    EXPECT_FALSE(SheetTabsStacked(u"x_ru.chm", 0x0409, model)) << model;
  }
}

TEST(ImagePageTemplate, ByModelColourFeelAndStamps) {
  struct Case {
    std::int32_t model;
    std::int32_t colourFeel;
    std::int32_t stamps;
    UINT id;
    bool withoutQuality;
  };
  // Model 1 takes template 256 and model 2 with colour feel takes 1308. Without colour feel, model
  // 2 takes 3332 (without quality control) when stamps are offered, and 107 when they are not.
  const Case cases[] = {{1, 1, 1, 256, false}, {2, 1, 1, 1308, false}, {2, 0, 1, 3332, true}, {2, 0, 0, 107, false}};
  for (const Case& c : cases) {
    PrinterDescription description{};
    description.DrVer = c.model;
    description.ColFeelAv = c.colourFeel;
    description.StampAv = c.stamps;
    const ImagePageTemplate chosen = ChooseImagePageTemplate(description);
    EXPECT_EQ(chosen.templateId, c.id) << c.model;
    EXPECT_EQ(chosen.withoutQualityControl, c.withoutQuality) << c.model;
  }
}

}  // namespace
