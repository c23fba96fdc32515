// The Basic page's printer queries against the scripted backchannel stand-in: whether and with which flags
// the page asks as it starts, what each status leads to, the splash kept up for half a second, and Refresh.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/time.h"
#include "base/winplat.h"
#include "sheet/basic_printer_query.h"
#include "sheet/printer_info_tree.h"
#include "printer_query_test_support.h"

namespace {

using query_test::QuerySetting;

// The page's template with the tree refusing selections as the page's does.
class QueryHostDialog : public CDialog {
 public:
  // Filled by RunStartupPrinterQuery in Start() and read by the tree's Build, so one state object
  // carries the answer from the query to the tree.
  PrinterQueryState query;
  CPrinterInfoTree tree;

 protected:
  afx_msg void OnSelchangingTree(NMHDR*, LRESULT* result) { *result = CPrinterInfoTree::RefuseSelection; }
  DECLARE_MESSAGE_MAP()
};

// Routes TVN_SELCHANGINGW only from IDC_BASIC_TREE, so any selection change the tree asks for
// during a rebuild is answered with RefuseSelection.
BEGIN_MESSAGE_MAP(QueryHostDialog, CDialog)
  ON_NOTIFY(TVN_SELCHANGINGW, IDC_BASIC_TREE, &QueryHostDialog::OnSelchangingTree)
END_MESSAGE_MAP()

class PrinterQueryTest : public query_test::QueryPageTest {
 protected:
  // The base may skip the test, for example when the driver cannot be prepared; returning early
  // keeps the page from being created over an unprepared context.
  void SetUp() override {
    QueryPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(page_.Create(IDD_BASIC_PAGE, &parent_));
  }
  void TearDown() override {
    // The page is a child of parent_, which the base TearDown destroys, so the page goes first;
    // the handle check covers a failed Create in SetUp.
    if (page_.GetSafeHwnd() != nullptr) page_.DestroyWindow();
    QueryPageTest::TearDown();
  }

  // The order matters: the query fills page_.query, the images must exist before Build assigns
  // item images, and Build reads the query's result. The return value only says whether the query
  // ran.
  bool Start() {
    const bool queried = RunStartupPrinterQuery(context_, page_, page_.query);
    page_.tree.InitTreeImages(page_, context_);
    page_.tree.Build(page_, context_, page_.query);
    return queried;
  }

  static std::pair<ULONGLONG, ULONGLONG> QueryTicks() {
    std::istringstream text(std::string(RecordBytes(u"query_ticks.txt").data(), RecordBytes(u"query_ticks.txt").size()));
    ULONGLONG entered = 0, returned = 0;
    text >> entered >> returned;
    return {entered, returned};
  }

  QueryHostDialog page_;
};

// A flags value of -1 means no query is expected. As the table shows, the media catalogue adds 128
// to the plain 637 (765) and the paper series catalogue adds 256 (893). Both add 384 (1021). A
// lock takes 5 off, so 637 becomes 632 and 1021 becomes 1016.
TEST_F(PrinterQueryTest, StartUpAsksOnlyWhenAllowedWithTheFlagsOfItsSetting) {
  const struct {
    const char* name;
    std::int32_t backChannel;
    QuerySetting setting;
    std::int32_t mediaCatalog, seriesCatalog;
    std::int64_t flags;  // -1: not asked
  } cases[] = {
      {"no backchannel", 0, {}, 0, 0, -1},
      {"no host", 1, {u""}, 0, 0, -1},
      {"permission 0", 1, {query_test::kHost, 0}, 0, 0, -1},
      {"switched off by the user", 1, {query_test::kHost, 1, 0, 1}, 0, 0, -1},
      {"plain", 1, {}, 0, 0, 637},
      {"media catalogue", 1, {}, 1, 0, 765},
      {"paper series catalogue", 1, {}, 0, 1, 893},
      {"both catalogues", 1, {}, 1, 1, 1021},
      {"locked", 1, {query_test::kHost, 1, 1}, 0, 0, 632},
      {"locked with both catalogues", 1, {query_test::kHost, 1, 1}, 1, 1, 1016},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveRecord(u"received_in.bin");
    // Configure stores a host only when one is given, so the "no host" case would otherwise
    // inherit the host of the case before it.
    CRegistryOperations(printer_).DeletePrinterValue(u"DF5A4");
    Configure(c.setting);
    // These are set after Configure because they live in the hand-filled description, not in
    // printer data.
    description_->BackChAv = c.backChannel;
    description_->HasMediaCatalog = c.mediaCatalog;
    description_->HasPaperSeriesCatalog = c.seriesCatalog;
    PrinterQueryState query;
    EXPECT_EQ(RunStartupPrinterQuery(context_, page_, query), c.flags >= 0);
    // This is an ASSERT because ReceivedIn reads the record and must not run when no query wrote
    // it.
    ASSERT_EQ(HasRecord(u"received_in.bin"), c.flags >= 0);
    if (c.flags >= 0) {
      EXPECT_EQ(ReceivedIn().queryFlags, static_cast<std::uint32_t>(c.flags));
    }
    // A query that ran leaves its splash up; it is dismissed here so that the next case starts
    // without one.
    DismissQuerySplash();
  }
  // Refusing to ask, for any of the reasons in the table, reports nothing.
  EXPECT_TRUE(Errors().empty());
}

// A stored host alone is not enough: without WriteUpdatePolicy from Configure, no policy exists
// and the page does not ask.
TEST_F(PrinterQueryTest, WithoutUpdatePolicyNothingIsAsked) {
  CRegistryOperations(printer_).StorePrinterHost(query_test::kHost, 1);
  PrinterQueryState query;
  EXPECT_FALSE(RunStartupPrinterQuery(context_, page_, query));
  EXPECT_FALSE(HasRecord(u"received_in.bin"));
}

// Only status 8 counts as a query made and builds the tree from the answer. Every other status
// reports its own error code, and the tree shows the two placeholder lines. The accounting cache
// is dropped for statuses 0, 2, 4 and 10 only.
TEST_F(PrinterQueryTest, EachStatusBuildsTheTreeOrReportsAndDropsTheAccountingCacheWhereItSays) {
  const struct {
    int status;
    int errorCode;  // 0: no report
    bool dropsCache;
  } cases[] = {{8, 0, false},     {0, 1000, true},  {1, 1004, false}, {2, 1004, true},  {3, 1005, false},
               {4, 1009, true},   {6, 1016, false}, {7, 1016, false}, {10, 1008, true}, {12, 1001, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // A host that the query rejects is forgotten; each status starts from a stored one.
    Configure({});
    // Both the record and the error list are cleared so each case judges only its own status.
    RemoveRecord(u"accounting_cache_dropped");
    Errors().clear();
    // The scripted answer gives the status under test and printer=2; only status 8 lets that
    // printer value reach the tree.
    Answer("status=" + std::to_string(c.status) + "\nprinter=2\n");
    // TVM_DELETEITEM on TVI_ROOT empties the tree, so TreeLines sees only what this case's Build
    // added.
    SendDlgItemMessageW(page_.GetSafeHwnd(), IDC_BASIC_TREE, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    PrinterQueryState query;
    const bool queried = RunStartupPrinterQuery(context_, page_, query);
    page_.tree.Build(page_, context_, query);
    EXPECT_EQ(queried, c.status == 8);
    if (c.errorCode == 0) {
      EXPECT_TRUE(Errors().empty());
      // On success the first root line is the stored host with its status text, drawn with image
      // 5.
      EXPECT_EQ(TreeLines(page_).front(), "10.0.0.7 : Ready|5");
    } else {
      ASSERT_FALSE(Errors().empty());
      EXPECT_EQ(Errors().back().errorCode, c.errorCode);
      // On every failure the tree holds exactly these two lines, both with image 9.
      EXPECT_EQ(TreeLines(page_), (std::vector<std::string>{"No printer status available|9", "No feed data available|9"}));
    }
    EXPECT_EQ(HasRecord(u"accounting_cache_dropped"), c.dropsCache);
    DismissQuerySplash();
  }
}

class PrinterQueryNoAccountingTest : public PrinterQueryTest {
 protected:
  void SetUp() override {
    withAccounting_ = false;
    PrinterQueryTest::SetUp();
  }
};

TEST_F(PrinterQueryNoAccountingTest, AMissingAccountingDllIsReportedWithItsPathAndCode) {
  Configure({});
  Answer("status=0\n");
  PrinterQueryState query;
  EXPECT_FALSE(RunStartupPrinterQuery(context_, page_, query));
  // The status report comes first and the report about the missing module second, so back() is the
  // module report.
  ASSERT_EQ(Errors().size(), 2u) << "the status, then the module";
  const ErrorDialogRequest& module = Errors().back();
  // The module report's code carries its value in the upper 16 bits alone, with the lower 16 bits
  // zero.
  EXPECT_NE(module.errorCode >> 16, 0);
  EXPECT_EQ(module.errorCode & 0xFFFF, 0);
  // Compared case-insensitively, because the path is built from the folder as the loader reports
  // it.
  EXPECT_EQ(CString(module.firstInsert).CompareNoCase(CString(std::u16string(connection_test::kUiFolder) + u"jivfykxml.dll")), 0)
      << winplat::to_utf8(module.firstInsert);
}

class PrinterQueryNoComponentTest : public PrinterQueryTest {
 protected:
  void SetUp() override {
    withComponent_ = false;
    PrinterQueryTest::SetUp();
  }
};

TEST_F(PrinterQueryNoComponentTest, AMissingComponentGivesStatusSixAndItsModuleReport) {
  Configure({});
  PrinterQueryState query;
  EXPECT_FALSE(RunStartupPrinterQuery(context_, page_, query));
  ASSERT_EQ(Errors().size(), 2u) << "the module, then the status";
  // The folder as the loader names the loaded module.
  EXPECT_EQ(CString(Errors().front().firstInsert).CompareNoCase(CString(std::u16string(connection_test::kUiFolder) + u"jivfykcom.dll")), 0)
      << winplat::to_utf8(Errors().front().firstInsert);
  // Status 6 maps to 1016, the same code the status table above expects for 6 and 7.
  EXPECT_EQ(Errors().back().errorCode, 1016);
}

TEST_F(PrinterQueryTest, TheSplashStaysHalfASecondAndGoesAtActivation) {
  // The scale is put back at the end of the test.
  winplat::clock::set_scale(100.0);
  Configure({});
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  const ULONGLONG before = GetTickCount64();
  ASSERT_TRUE(Start());
  const ULONGLONG after = GetTickCount64();
  const auto [entered, returned] = QueryTicks();
  EXPECT_GE(entered, before);
  EXPECT_GE(after, before + 500) << "the splash stays at least half a second after the query began";
  // Start returning does not take the splash down; only DismissQuerySplash does, as the next lines
  // check.
  ASSERT_NE(CSplashWnd::Current(), nullptr) << "shown from before the query until the page is shown";
  EXPECT_TRUE(CSplashWnd::Current()->IsWindowVisible());
  DismissQuerySplash();
  EXPECT_EQ(CSplashWnd::Current(), nullptr);

  // A long query ends the wait at once; a timer that falls due far later is waited for one second only.
  Answer("delay=3000\n");
  const ULONGLONG slowStart = GetTickCount64();
  ASSERT_TRUE(RunStartupPrinterQuery(context_, page_, page_.query));
  // A 3000-tick answer already outlasts the half second, so no further wait is added on top of it.
  EXPECT_GE(GetTickCount64(), slowStart + 3000);
  Answer("splash_timer=3600000\n");
  ASSERT_TRUE(RunStartupPrinterQuery(context_, page_, page_.query));
  const ULONGLONG waitedUntil = GetTickCount64();
  const ULONGLONG queryEnd = QueryTicks().second;
  // With the splash timer an hour away, the wait after the query's end is at least 1000 ticks but
  // far less than the hour.
  EXPECT_GE(waitedUntil, queryEnd + 1000);
  EXPECT_LT(waitedUntil, queryEnd + 600000) << "the timer of an hour is not waited for";
  winplat::clock::set_scale(1.0);
}

// Refresh asks with 72 where the start asks with 637, and the catalogues add the same 128 and 256
// (200, 328, 456). An expanded item stays expanded across the rebuild.
TEST_F(PrinterQueryTest, RefreshAsksLessKeepsExpandedItemsAndRebuildsTheMediaLists) {
  Configure({});
  Answer("feeds=2,1,0\nprinter=2\n");
  ASSERT_TRUE(Start());
  DismissQuerySplash();
  // Index 2 is the third root item; after feeds=2,1,0 it is the second roll, which the next lines
  // expand and check.
  HTREEITEM secondRoll = RootItem(page_, 2);
  ASSERT_NE(secondRoll, nullptr);
  SendDlgItemMessageW(page_.GetSafeHwnd(), IDC_BASIC_TREE, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(secondRoll));
  const std::vector<std::string> before = TreeLines(page_);
  ASSERT_NE(std::find(before.begin(), before.end(), "+Roll 2|1"), before.end());

  const struct {
    std::int32_t mediaCatalog, seriesCatalog;
    std::uint32_t flags;
  } cases[] = {{0, 0, 72}, {1, 0, 200}, {0, 1, 328}, {1, 1, 456}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    description_->HasMediaCatalog = c.mediaCatalog;
    description_->HasPaperSeriesCatalog = c.seriesCatalog;
    // feeder2=3,0,0 changes the second feeder, so after Refresh the roll is drawn with image 2 and
    // its first child reads Empty.
    Answer("feeds=2,1,0\nprinter=2\nfeeder2=3,0,0\n");
    EXPECT_TRUE(RunRefreshPrinterQuery(context_, page_, page_.query, page_.tree));
    EXPECT_EQ(ReceivedIn().queryFlags, c.flags);
  }
  const std::vector<std::string> lines = TreeLines(page_);
  const auto roll2 = std::find(lines.begin(), lines.end(), "+Roll 2|2");
  ASSERT_NE(roll2, lines.end()) << "the second roll, now empty, stays expanded";
  EXPECT_EQ(*(roll2 + 1), "  +Empty|12") << "with its first child";
  // The rebuilt media list has three sources, and the third one is named "7".
  ASSERT_EQ(description_->MSrcNum, 3);
  EXPECT_EQ(std::u16string(description_->MediaList[2].Name), u"7");
}

TEST_F(PrinterQueryTest, AMediaSourceThatVanishesOnRefreshIsResetWithAWarning) {
  Configure({});
  Answer("feeds=2,1,0\n");
  ASSERT_TRUE(Start());
  DismissQuerySplash();
  devMode_->CurPaperSource = 3;
  // Copying two characters takes "7" together with its terminator.
  std::copy_n(u"7", 2, devMode_->CurMediaName);
  // The answer is queued before the call, because the warning box is shown modally inside
  // RunRefreshPrinterQuery.
  winplat::ui::ModalDriver::instance().expect_message_box(IDOK);
  // Feeds 2,0,0 no longer offer source 3 with media "7", so Refresh resets the source to 0 and
  // warns.
  Answer("feeds=2,0,0\n");
  EXPECT_TRUE(RunRefreshPrinterQuery(context_, page_, page_.query, page_.tree));
  EXPECT_EQ(devMode_->CurPaperSource, 0);
  const auto boxes = winplat::ui::ModalDriver::instance().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Warning");
  EXPECT_EQ(boxes[0].text, u"The current Media type is now unavailable.\nThe selection will be changed.");

  // A failed Refresh leaves the lists and the source alone and says nothing.
  devMode_->CurPaperSource = 1;
  std::copy_n(u"1", 2, devMode_->CurMediaName);
  // Status 7 fails the Refresh. Unlike at start-up, where status 7 reports 1016, the failed
  // Refresh adds no error dialog and no second box.
  Answer("status=7\nfeeds=0,0,0\n");
  EXPECT_FALSE(RunRefreshPrinterQuery(context_, page_, page_.query, page_.tree));
  EXPECT_EQ(devMode_->CurPaperSource, 1);
  EXPECT_EQ(winplat::ui::ModalDriver::instance().message_boxes().size(), 1u);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
