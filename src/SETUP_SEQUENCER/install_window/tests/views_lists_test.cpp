// The lists of the install window as a user sees them: the printers found on the network (page 7), the model
// list with its preselection (page 9) and the port choice of the custom installation (page 10).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install_window_fixture.h"

namespace install_window_test {
namespace {

// A row as the list shows it: model and host columns, the icon's index and the printer it stands for.
struct Row {
  // Column 1 of the list is the model and column 2 the host, as Rows reads them; column 0 is not
  // read by these tests.
  std::u16string model;
  std::u16string host;
  int image;
  // The item's lParam; in the expected rows it is the printer's index in the order
  // DiscoveredPrinters appended them, so Zeta, the eighth entry, carries 7.
  LPARAM printer;
  // The defaulted equality compares all four fields, so EXPECT_EQ on two vectors of rows checks
  // the row order as well as the contents.
  bool operator==(const Row&) const = default;
};

// Lets gtest print a Row when an EXPECT_EQ on rows fails; the two texts go through utf8 so they
// show readably.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{" << utf8(row.model) << " | " << utf8(row.host) << " | image " << row.image << " | printer "
             << row.printer << "}";
}

// Reads the rows on the thread that owns the list, in display order, which is the sorted order the
// window left them in.
std::vector<Row> Rows(CListCtrl& list) {
  std::vector<Row> rows;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    LVITEMW item{};
    // GetItemText gives only the texts, so the icon index and lParam come from one LVM_GETITEMW
    // call with the mask limited to those two fields.
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = i;
    list.SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    rows.push_back({list.GetItemText(i, 1).GetString(), list.GetItemText(i, 2).GetString(), item.iImage, item.lParam});
  }
  return rows;
}

// GetItemState masks the state with LVIS_SELECTED, so any nonzero result means the row is
// selected; rows come back as ascending indices.
std::vector<int> SelectedRows(CListCtrl& list) {
  std::vector<int> selected;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    if (list.GetItemState(i, LVIS_SELECTED)) selected.push_back(i);
  }
  return selected;
}

class InstallListsTest : public InstallWindowTest {};

// The unknown model 99 gets an empty model name, and "" sorts before every name, so Zeta comes
// first; the two model-1 printers tie on "Jiv TW 2100 " and are ordered by host, alpha before
// alpha2.
TEST_F(InstallListsTest, TheDiscoveredListShowsEveryPrinterInItsOwnSortedRow) {
  Models({{u"Jiv TW 2100 - FYK2", 1}, {u"Jiv CW 3600", 3}, {u"Jiv XL 5000", 5}, {u"Jiv MF 1500", 15},
          {u"Jiv QX 2000", 20}, {u"Jiv ZT 2300", 23}, {u"Jiv LV 2400", 24}, {u"Jiv SR 4000", 4}});
  DiscoveredPrinters({
      {u"alpha.corp.example", u"10.0.0.1", 1},  // a host name: up to its first dot
      {u"10.0.0.2", u"10.0.0.2", 3},            // a numeric address: whole
      {u"", u"10.0.0.3", 5},                    // no host name: the IP address
      {u"beta.example", u"10.0.0.4", 15},
      {u"gamma", u"10.0.0.5", 20},
      {u"delta.example", u"", 23},
      {u"_svc.example", u"10.0.0.7", 24},  // not a letter first: whole
      {u"Zeta.Example", u"10.0.0.8", 99},  // a model the package does not know: no name
      {u"eta.example", u"10.0.0.9", 4},
      {u"alpha2.example", u"10.0.0.10", 1},
  });
  // Address source 1 makes the printer-address step show the discovered-printers page, as the page
  // table's DiscoveredPrinters case also shows.
  context_->m_eAddressSource = 1;
  std::vector<Row> rows;
  RECT list{};
  bool nextEnabled = true;
  // The script fills these locals on the wizard thread; the test reads them only after Ask has
  // returned.
  ExpectUser([&](DialogSession& s) {
    rows = Rows(Window(s).m_list);
    list = ClientRect(s, IDC_WIZ_LIST);
    nextEnabled = s.enabled(IDC_WIZ_NEXT);
    s.press_key(VK_ESCAPE);
  });

  EXPECT_EQ(Ask(kStepPrinterAddress), 5);

  // Sorted by model, then by host; icon 291 (image 1) for the models 5 to 24 but 15, 20 and 23.
  const std::vector<Row> expected = {
      {u"", u"Zeta", 0, 7},
      {u"Jiv CW 3600", u"10.0.0.2", 0, 1},
      {u"Jiv LV 2400", u"_svc.example", 1, 6},
      {u"Jiv MF 1500", u"beta", 0, 3},
      {u"Jiv QX 2000", u"gamma", 0, 4},
      {u"Jiv SR 4000", u"eta", 0, 8},
      {u"Jiv TW 2100 ", u"alpha", 0, 0},
      {u"Jiv TW 2100 ", u"alpha2", 0, 9},
      {u"Jiv XL 5000", u"10.0.0.3", 1, 2},
      {u"Jiv ZT 2300", u"delta", 0, 5},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_FALSE(nextEnabled) << "a printer must be chosen first";
  // The list ends below its last row: a 20-pixel header and ten 16-pixel rows.
  EXPECT_EQ(list.left, 121);
  EXPECT_EQ(list.top, 138);
  EXPECT_EQ(list.right, 492);
  // 138 + 20 + 160 gives 318; an eleventh printer would move the expected bottom to 334.
  EXPECT_EQ(list.bottom, 138 + 20 + 10 * 16);
}

TEST_F(InstallListsTest, WithoutDiscoveredPrintersTheListStaysHidden) {
  context_->m_eAddressSource = 1;
  // The list is allocated but empty, so this covers an empty discovery rather than a missing one.
  DiscoveredPrinters({});
  bool listShown = true;
  bool nextEnabled = true;
  ExpectUser([&](DialogSession& s) {
    listShown = s.visible(IDC_WIZ_LIST);
    nextEnabled = s.enabled(IDC_WIZ_NEXT);
    s.press_key(VK_ESCAPE);
  });
  EXPECT_EQ(Ask(kStepPrinterAddress), 5);
  EXPECT_FALSE(listShown);
  EXPECT_FALSE(nextEnabled);
}

// Asking for the search again (Refresh) brings the page back with the list built from the new discovery.
TEST_F(InstallListsTest, ANewSearchRebuildsTheDiscoveredList) {
  Models({{u"Jiv TW 2100", 1}});
  DiscoveredPrinters({{u"a.example", u"10.0.0.1", 1}});
  context_->m_eAddressSource = 1;
  std::vector<Row> rows;
  ExpectUser([&](DialogSession& s) {
    CViews& window = Window(s);
    s.click(IDC_WIZ_REFRESH);
    // The script is still waiting here after the first Ask has returned 11; the test then appends
    // b.example and asks again, and the same window rebuilds its list from the two printers, which
    // ends the wait.
    s.wait_until([&] { return window.m_list.GetItemCount() == 2; }, "the new discovery's list");
    rows = Rows(window.m_list);
    s.press_key(VK_ESCAPE);
  });
  ASSERT_EQ(Ask(kStepPrinterAddress), 11);
  CConnectedPrinter found;
  found.m_strAddress = u"b.example";
  found.m_nModelId = 1;
  // No IP address is set; the host column shows the name cut at its first dot, as the expected
  // rows confirm.
  context_->m_pDiscoveredPrinters->Append(found);
  EXPECT_EQ(Ask(kStepPrinterAddress), 5);

  // lParam 0 and 1 follow the append order of the two discoveries.
  EXPECT_EQ(rows, (std::vector<Row>{{u"Jiv TW 2100", u"a", 0, 0}, {u"Jiv TW 2100", u"b", 0, 1}}));
}

struct PreselectionCase {
  const char* name;
  int selectedModel;  // -1 none
  std::vector<int> selectedRows;
  bool nextEnabled;
};

class ModelPreselectionTest : public InstallWindowTest, public ::testing::WithParamInterface<PreselectionCase> {};

TEST_P(ModelPreselectionTest, TheSelectedModelIsPreselectedWithoutAnAnswer) {
  const PreselectionCase& test = GetParam();
  // selectedModel is an index into the three models: 1 selects Jiv CW 3600, so row 1 is
  // preselected and Next is enabled; -1 selects none, and Next stays disabled.
  Models({{u"Jiv TW 2100", 1}, {u"Jiv CW 3600", 3}, {u"Jiv XL 5000", 5}}, test.selectedModel);
  context_->m_eInstallationType = 1;
  // With installation type 1 and address source 3, the port-recommendation step shows the model
  // list, as the PortRecommendation page case also shows.
  context_->m_eAddressSource = 3;
  std::vector<int> selected;
  bool nextEnabled = false;
  bool portsShown = true;
  std::vector<std::u16string> names;
  ExpectUser([&](DialogSession& s) {
    CListCtrl& list = Window(s).m_list;
    selected = SelectedRows(list);
    for (int i = 0; i < list.GetItemCount(); ++i) names.emplace_back(list.GetItemText(i, 1).GetString());
    nextEnabled = s.enabled(IDC_WIZ_NEXT);
    portsShown = s.visible(IDC_WIZ_PORT_RECOMMENDED);
    s.click(IDC_WIZ_BACK);
    // Keeps the script alive until the window has ended, so that Back, not the script's return,
    // closes the window.
    s.wait_until_ended();
  });

  EXPECT_EQ(Ask(kStepPortRecommendation), 4) << "the preselection answers nothing: the user's Back does";
  // Stops the wizard thread before the values the script wrote are compared.
  StopWizardThread(link_);

  EXPECT_EQ(names, (std::vector<std::u16string>{u"Jiv TW 2100", u"Jiv CW 3600", u"Jiv XL 5000"}));
  EXPECT_EQ(selected, test.selectedRows);
  EXPECT_EQ(nextEnabled, test.nextEnabled);
  EXPECT_FALSE(portsShown) << "an express installation chooses no port";
}

// The name lambda turns each case's name into the test's name, for example
// Models/ModelPreselectionTest.SelectedModel/….
INSTANTIATE_TEST_SUITE_P(Models, ModelPreselectionTest,
                         ::testing::Values(PreselectionCase{"SelectedModel", 1, {1}, true},
                                           PreselectionCase{"NoSelectedModel", -1, {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Choice 1 checks the recommended port; choices 2 and 3 both check the connectivity button and
// show the drop-down and the "more" link.
struct PortChoiceCase {
  const char* name;
  std::int32_t portChoice;  // the context's
  bool recommendedChecked;
  bool listedPortsShown;  // the drop-down and the "more" link
};

class PortChoiceTest : public InstallWindowTest, public ::testing::WithParamInterface<PortChoiceCase> {};

TEST_P(PortChoiceTest, ShowsTheRecommendedPortAndTheContextsChoice) {
  const PortChoiceCase& test = GetParam();
  Models({{u"Jiv TW 2100", 1}}, 0);
  RecommendedPort(u"IP_10.1.2.3");
  // Installation type 2 with address source 2 gives the ModelPortRecommendation page of the page
  // table.
  context_->m_eInstallationType = 2;
  context_->m_eAddressSource = 2;
  context_->m_ePortChoice = test.portChoice;
  bool recommended = false;
  bool connectivity = false;
  bool ports = false;
  bool more = false;
  std::u16string portText;
  std::u16string moreText;
  ExpectUser([&](DialogSession& s) {
    recommended = s.checked(IDC_WIZ_PORT_RECOMMENDED);
    connectivity = s.checked(IDC_WIZ_PORT_CONNECTIVITY);
    ports = s.visible(IDC_WIZ_PORTS);
    more = s.visible(IDC_WIZ_MORE);
    portText = s.text(IDC_WIZ_PORT_TEXT);
    moreText = s.text(IDC_WIZ_MORE);
    s.press_key(VK_ESCAPE);
  });

  EXPECT_EQ(Ask(kStepPortRecommendation), 5);
  EXPECT_EQ(recommended, test.recommendedChecked);
  // The two radio buttons are expected to be checked exclusively of each other in every case.
  EXPECT_EQ(connectivity, !test.recommendedChecked);
  EXPECT_EQ(ports, test.listedPortsShown);
  EXPECT_EQ(more, test.listedPortsShown);
  // The port text shows the recommended port's name whatever the context's choice is.
  EXPECT_EQ(utf8(portText), "IP_10.1.2.3");
  EXPECT_EQ(utf8(moreText), "more");
}

INSTANTIATE_TEST_SUITE_P(Choices, PortChoiceTest,
                         ::testing::Values(PortChoiceCase{"Recommended", 1, true, false},
                                           PortChoiceCase{"ListedPort", 2, false, true},
                                           PortChoiceCase{"CustomPort", 3, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace install_window_test
