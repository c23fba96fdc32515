// The printer information tree for a table of query results: the printer's state and reasons, rolls and
// trays in each state, model 25's remaining lengths, the toner levels, the locked configuration; the tree
// buttons and the refused selections.

#include <gtest/gtest.h>

#include "sheet/basic_printer_query.h"
#include "sheet/printer_info_tree.h"
#include "sheet/printer_info_tree_ids.h"
#include "printer_query_test_support.h"

namespace {

using query_test::QuerySetting;

// A host dialog that owns the query state and the tree. It refuses every selection change,
// counting each one in refused, and forwards the two buttons to ExpandAll and CollapseAll.
class TreeHostDialog : public CDialog {
 public:
  PrinterQueryState query;
  CPrinterInfoTree tree;
  int refused = 0;

 protected:
  afx_msg void OnSelchangingTree(NMHDR*, LRESULT* result) {
    ++refused;
    *result = CPrinterInfoTree::RefuseSelection;
  }
  afx_msg void OnExpandAll() { tree.ExpandAll(*this); }
  afx_msg void OnCollapseAll() { tree.CollapseAll(*this); }
  DECLARE_MESSAGE_MAP()
};

// Routes the tree's wide-character selection-changing notice and the two button clicks to the
// handlers above.
BEGIN_MESSAGE_MAP(TreeHostDialog, CDialog)
  ON_NOTIFY(TVN_SELCHANGINGW, IDC_BASIC_TREE, &TreeHostDialog::OnSelchangingTree)
  ON_BN_CLICKED(IDC_BASIC_EXPAND_ALL, &TreeHostDialog::OnExpandAll)
  ON_BN_CLICKED(IDC_BASIC_COLLAPSE_ALL, &TreeHostDialog::OnCollapseAll)
END_MESSAGE_MAP()

class PrinterInfoTreeTest : public query_test::QueryPageTest {
 protected:
  void SetUp() override {
    QueryPageTest::SetUp();
    // A skipped or failed base set-up leaves no page to create.
    if (IsSkipped() || HasFatalFailure()) return;
    // Created modeless under parent_ from the page template, which holds the tree and both
    // buttons.
    ASSERT_TRUE(page_.Create(IDD_BASIC_PAGE, &parent_));
  }
  void TearDown() override {
    // Destroys the page only if SetUp created it.
    if (page_.GetSafeHwnd() != nullptr) page_.DestroyWindow();
    QueryPageTest::TearDown();
  }

  // The tree after a start-up query that the stand-in answers with `answer`.
  std::vector<std::string> TreeAfter(const std::string& answer, const QuerySetting& setting = {}) {
    // Configures the query, queues the answer, empties the tree, runs the start-up query, then
    // loads the images and builds the tree. It returns one "text|image" line per item, indented
    // two spaces per level and prefixed with "+" when expanded.
    Configure(setting);
    Answer(answer);
    // TVI_ROOT deletes every item, so each call starts from an empty tree.
    SendDlgItemMessageW(page_.GetSafeHwnd(), IDC_BASIC_TREE, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    page_.query.configurationLock = 0;
    EXPECT_TRUE(RunStartupPrinterQuery(context_, page_, page_.query));
    DismissQuerySplash();
    page_.tree.InitTreeImages(page_, context_);
    page_.tree.Build(page_, context_, page_.query);
    return TreeLines(page_);
  }

  TreeHostDialog page_;
};

using Lines = std::vector<std::string>;

// Root images by state: Ready 5, Error 7, Offline 6, Ready with reasons 13. With no state reported
// only the host shows, with image 0, and state 9 shows "No printer status available" with 11. An
// unknown reason code such as 7 is dropped.
TEST_F(PrinterInfoTreeTest, StatesReasonsRollsAndTrays) {
  const struct {
    const char* name;
    std::string answer;
    Lines lines;
  } cases[] = {
      {"ready, nothing loaded",
       "printer=2\nfeeds=0,0,0\n",
       {"No printer status available|9", "No feed data available|9"}},
      {"ready with a roll and a tray",
       "printer=2\nfeeds=1,1,0\nfeedmedia1=1,0\nfeeder2=1,2,0\nfeedmedia2=0,0\n",
       {"10.0.0.7 : Ready|5", "Roll 1|1", "  Online|10", "  Jiv A0 841x1189 mm|10", "  Unknown type|11", "Tray 1|3",
        "  Online|10", "  Unknown size|11", "  Unknown type|11", "  Landscape|11"}},
      {"error with every reason",
       "printer=1\nfeeds=1,0,0\nreasons=1,2,3,4,5\nfeeder1=2,0,0\nfeedmedia1=0,0\n",
       {"10.0.0.7 : Error|7", "  Folder not available|9", "  Low toner|8", "  Waiting for media|8",
        "  User intervention needed|9", "  Service intervention needed|9", "Roll 1|2", "  Disabled|12",
        "  Unknown size|11", "  Unknown type|11"}},
      {"ready with a reason, an unknown code left out",
       "printer=2\nfeeds=0,1,0\nreasons=7,3\nfeeder1=3,1,0\n",
       {"10.0.0.7 : Ready|13", "  Waiting for media|8", "Tray 1|4", "  Empty|12", "  Unknown size|11",
        "  Unknown type|11", "  Portrait|11"}},
      {"offline, a roll of unknown state",
       "printer=3\nfeeds=1,0,0\nfeeder1=0,0,0\nfeedmedia1=0,0\n",
       {"10.0.0.7 : Offline|6", "Roll 1|2", "  Unknown size|11", "  Unknown size|11", "  Unknown type|11"}},
      {"no state reported: the host alone",
       "printer=0\nfeeds=0,1,0\nfeeder1=2,5,0\n",
       {"10.0.0.7|0", "Tray 1|4", "  Disabled|12", "  Unknown size|11", "  Unknown type|11", "  unknown|11"}},
      {"a state that is none of the three",
       "printer=9\nfeeds=0,0,0\nreasons=4\n",
       {"10.0.0.7 : No printer status available|11", "  User intervention needed|9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TreeAfter(c.answer), c.lines);
  }
}

// Model 25 shows a roll's remaining length rounded up, in metres or feet depending on UnitsMM:
// 1234 cm is 12.34 m, shown as 13, or about 40.5 ft, shown as 41. A length of 0 gives Empty and -1
// gives Unknown length, both with roll image 2.
TEST_F(PrinterInfoTreeTest, Model25ShowsRemainingLengthsInTheUserUnits) {
  description_->DrVer = 25;
  const struct {
    int centimetres;
    std::int32_t unitsMm;
    const char* stateLine;
    int rollImage;
  } cases[] = {{1234, 1, "< 13 m left|10", 1}, {1234, 0, "< 41 ft left|10", 1}, {1200, 1, "< 12 m left|10", 1},
               {0, 1, "Empty|12", 2},         {-1, 1, "Unknown length|12", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centimetres);
    devMode_->UnitsMM = c.unitsMm;
    const Lines lines = TreeAfter("printer=2\nfeeds=1,0,0\nfeeder1=1,0," + std::to_string(c.centimetres) + "\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Roll 1|" + std::to_string(c.rollImage));
    EXPECT_EQ(lines[2], std::string("  ") + c.stateLine);
  }
  EXPECT_EQ(RoundedRemainingLength(1234, true), 13);
  EXPECT_EQ(RoundedRemainingLength(1234, false), 41);
  EXPECT_EQ(RoundedRemainingLength(1200, true), 12);
  // 3048 cm is exactly 100 ft, so there is no rounding up.
  EXPECT_EQ(RoundedRemainingLength(3048, false), 100);
}

TEST_F(PrinterInfoTreeTest, TonerLevelsOfTheModelsThatReportThem) {
  // Model 25 comes last and shows only its two lines; each other model ends with the toner group.
  for (const std::int32_t model : {18, 26, 28, 29, 30, 25}) {
    SCOPED_TRACE(model);
    description_->DrVer = model;
    // The four readings map to cyan, yellow, black and magenta in that order. 120 is out of range,
    // so magenta reads unknown with image 24 and the summary reads unknown with image 28.
    const Lines lines = TreeAfter("printer=2\nfeeds=0,0,0\nreasons=2\ntoner=50,3,0,120\n");
    if (model == 25) {
      EXPECT_EQ(lines.size(), 2u) << "no toner for this model";
      continue;
    }
    EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
              (Lines{"Toner levels - unknown|28", "  50% - Cyan|14", "  3% - Yellow|18", "  0% - Black|22",
                     "  unknown - Magenta|24"}));
  }
  // Summary cases: comfortable readings give image 26 and no text, and a 4 gives 27 and 6477. A 0
  // among them gives 28 and 6478, and a reading outside 0..100, such as -1 or 101, gives 28 and
  // 3149, while 100 itself counts as valid.
  const struct {
    std::int32_t cyan, yellow, black, magenta;
    int summaryImage;
    std::int32_t textId;
    std::array<int, 4> images;
  } summaries[] = {
      {50, 60, 70, 80, 26, 0, {14, 17, 20, 23}},
      {4, 60, 70, 80, 27, 6477, {15, 17, 20, 23}},
      {4, 0, 1, 80, 28, 6478, {15, 19, 21, 23}},
      {0, 4, 70, 80, 28, 6478, {16, 18, 20, 23}},
      {50, -1, 70, 100, 28, 3149, {14, 18, 20, 23}},
      {5, 100, 101, 5, 28, 3149, {14, 17, 21, 23}},
  };
  for (const auto& s : summaries) {
    PrinterStatusBlock status{};
    status.inkCyan = s.cyan;
    status.inkYellow = s.yellow;
    status.inkBlack = s.black;
    status.inkMagenta = s.magenta;
    const TonerSummary summary = GetTonerSummary(status);
    EXPECT_EQ(summary.summaryImage, s.summaryImage) << s.cyan << " " << s.yellow << " " << s.black << " " << s.magenta;
    EXPECT_EQ(summary.summaryTextId, s.textId);
    // Per colour the images run cyan 14 to 16, yellow 17 to 19 and black 20 to 22: cyan 5 stays at
    // 14, while cyan 4 drops to 15 and 0 to 16.
    EXPECT_EQ(summary.colourImages, s.images);
  }
}

// Under a locked configuration of 3 rolls and 2 trays, the tree lists every configured feed; Roll
// 2, which the printer did not report, shows Empty with image 2.
TEST_F(PrinterInfoTreeTest, TheLockedConfigurationShowsTheConfiguredFeedsAndUnreportedOnesEmpty) {
  description_->DrVer = 25;
  QuerySetting locked{query_test::kHost, 1, 1};
  locked.feeds = FeedConfig{3, 2, 0, 5};
  const Lines lines = TreeAfter("printer=2\nfeeds=1,1,0\nfeeder1=1,0,1234\nfeeder2=1,2,0\n", locked);
  // The flags in the received request must equal 632.
  EXPECT_EQ(ReceivedIn().queryFlags, 632u);
  // Root items are the lines without indentation.
  const Lines roots = [&lines] {
    Lines found;
    for (const std::string& line : lines) {
      if (line.front() != ' ') found.push_back(line);
    }
    return found;
  }();
  EXPECT_EQ(roots, (Lines{"10.0.0.7 : Ready|5", "Roll 1|1", "Roll 2|2", "Roll 3|2", "Tray 1|3", "Tray 2|4"}));
  EXPECT_EQ(lines[2], "  < 13 m left|10") << "a reported roll keeps its remaining length";
  const auto roll2 = std::find(lines.begin(), lines.end(), "Roll 2|2");
  EXPECT_EQ(*(roll2 + 1), "  Empty|12");
  const auto tray1 = std::find(lines.begin(), lines.end(), "Tray 1|3");
  // The reported tray keeps its Online state and, three lines further down, Landscape.
  EXPECT_EQ(*(tray1 + 1), "  Online|10");
  EXPECT_EQ(*(tray1 + 4), "  Landscape|11");
}

TEST_F(PrinterInfoTreeTest, ButtonsExpandAndCollapseAndNoItemCanBeSelected) {
  const Lines lines = TreeAfter("printer=2\nfeeds=2,0,0\nreasons=2\n");
  ASSERT_EQ(lines.size(), 10u);
  // Each click is sent as WM_COMMAND carrying the button's own handle, as a real BN_CLICKED would
  // be.
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BASIC_EXPAND_ALL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(page_.GetDlgItem(IDC_BASIC_EXPAND_ALL)->GetSafeHwnd()));
  const Lines expanded = TreeLines(page_);
  // The root image is 13 because a reason was reported, and every expanded item is prefixed with
  // "+".
  EXPECT_EQ(expanded[0], "+10.0.0.7 : Ready|13");
  EXPECT_EQ(expanded[2], "+Roll 1|1");
  EXPECT_EQ(expanded[3], "  +Online|10") << "the first child expanded too";
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BASIC_COLLAPSE_ALL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(page_.GetDlgItem(IDC_BASIC_COLLAPSE_ALL)->GetSafeHwnd()));
  for (const std::string& line : TreeLines(page_)) {
    if (line.front() != ' ') {
      EXPECT_NE(line.front(), '+') << line;
    }
  }

  HWND tree = page_.GetDlgItem(IDC_BASIC_TREE)->GetSafeHwnd();
  for (int i = 0; i < 3; ++i) {
    // The host refuses each selection of the first three roots, so the caret stays empty.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(RootItem(page_, i)));
    EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), 0);
  }
  EXPECT_EQ(page_.refused, 3);
}

TEST_F(PrinterInfoTreeTest, TheImageListHoldsTheBitmapsInTheirOrderAndTheButtonsTheirIcons) {
  // There are 29 bitmaps; an id not in the table, such as 999, maps to 0, the blank image.
  EXPECT_EQ(PrinterInfoTreeBitmaps().size(), 29u);
  EXPECT_EQ(FindImageIndex(IDB_TREE_BLANK), 0);
  EXPECT_EQ(FindImageIndex(IDB_TREE_PRINTER_REASONS), 13);
  EXPECT_EQ(FindImageIndex(IDB_TREE_TONER_EMPTY), 28);
  EXPECT_EQ(FindImageIndex(999), 0);
  page_.tree.InitTreeImages(page_, context_);
  // A second InitTreeImages must not add the images again.
  page_.tree.InitTreeImages(page_, context_);
  const auto images = reinterpret_cast<HIMAGELIST>(
      SendDlgItemMessageW(page_.GetSafeHwnd(), IDC_BASIC_TREE, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(images), 29) << "filled once";

  // The buttons show a minus and a plus; model 21 names icons the module does not hold, which leave them bare.
  const auto buttonIcon = [this](int id) {
    return page_.SendDlgItemMessage(id, BM_GETIMAGE, IMAGE_ICON) != 0;
  };
  EXPECT_TRUE(buttonIcon(IDC_BASIC_COLLAPSE_ALL));
  EXPECT_TRUE(buttonIcon(IDC_BASIC_EXPAND_ALL));
  // A fresh page, so its buttons start without icons when model 21 initialises them.
  TreeHostDialog secondSet;
  ASSERT_TRUE(secondSet.Create(IDD_BASIC_PAGE, &parent_));
  // Set after the first page's images were loaded, so only the second page sees model 21.
  description_->DrVer = 21;
  secondSet.tree.InitTreeImages(secondSet, context_);
  EXPECT_EQ(secondSet.SendDlgItemMessage(IDC_BASIC_EXPAND_ALL, BM_GETIMAGE, IMAGE_ICON), 0);
  EXPECT_EQ(secondSet.SendDlgItemMessage(IDC_BASIC_COLLAPSE_ALL, BM_GETIMAGE, IMAGE_ICON), 0);
  secondSet.DestroyWindow();
}

}  // namespace
