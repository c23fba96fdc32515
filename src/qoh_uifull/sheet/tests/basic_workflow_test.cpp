// The document workflow group of the Basic page: which controls show and what they hold for each kind of
// inbox support, the stored history of inbox names, `ParkName` and `LogUser`, the typing rule of the inbox name
// combo, and the address of the inbox page that the link opens in the browser.

#include <gtest/gtest.h>

#include <filesystem>

#include "sheet/basic_workflow.h"
#include "sheet/inbox_name_history.h"
#include "sheet/parkbox_address.h"
#include "printer_query_test_support.h"
#include "settings/tests/recording_browser.h"

namespace {

namespace fs = std::filesystem;

// A dialog that holds a CBasicWorkflow and passes the park-name combo's focus, edit and close-up
// notifications and the link button's click to it, so that the tests reach the workflow through
// real window messages.
class WorkflowHostDialog : public CDialog {
 public:
  // Only references are kept, so the context and query state must outlive the dialog; in the
  // fixture `query_` is declared before `page_` for this reason.
  WorkflowHostDialog(PropertySheetContext& context, PrinterQueryState& query) : context_(context), query_(query) {}
  CBasicWorkflow workflow;

 protected:
  afx_msg void OnSetfocusParkName() { workflow.OnSetfocusParkName(*this, context_); }
  afx_msg void OnKillfocusParkName() { workflow.OnKillfocusParkName(*this); }
  afx_msg void OnEditchangeParkName() { workflow.OnEditchangeParkName(*this, context_); }
  afx_msg void OnCloseupParkName() { workflow.OnCloseupParkName(*this); }
  // The link goes to the free `OpenParkbox` with the shared query state; the link test shows that
  // this click leaves `query_.host` in upper case.
  afx_msg void OnOpenParkbox() { OpenParkbox(*this, context_, query_); }
  DECLARE_MESSAGE_MAP()

 private:
  PropertySheetContext& context_;
  PrinterQueryState& query_;
};

// Routes the notifications of IDC_BASIC_PARK_NAME and IDC_BASIC_OPEN_PARKBOX to the forwarding
// handlers above; without these entries, typed text and focus changes would never reach the
// workflow.
BEGIN_MESSAGE_MAP(WorkflowHostDialog, CDialog)
  ON_CBN_SETFOCUS(IDC_BASIC_PARK_NAME, &WorkflowHostDialog::OnSetfocusParkName)
  ON_CBN_KILLFOCUS(IDC_BASIC_PARK_NAME, &WorkflowHostDialog::OnKillfocusParkName)
  ON_CBN_EDITCHANGE(IDC_BASIC_PARK_NAME, &WorkflowHostDialog::OnEditchangeParkName)
  ON_CBN_CLOSEUP(IDC_BASIC_PARK_NAME, &WorkflowHostDialog::OnCloseupParkName)
  ON_BN_CLICKED(IDC_BASIC_OPEN_PARKBOX, &WorkflowHostDialog::OnOpenParkbox)
END_MESSAGE_MAP()

class BasicWorkflowTest : public query_test::QueryPageTest {
 protected:
  void SetUp() override {
    QueryPageTest::SetUp();
    // A skipped or failed base setup leaves no description to fill, so nothing more is set.
    if (IsSkipped() || HasFatalFailure()) return;
    // Every test starts with named inboxes (`ParkSupp` 1) and a known host unless it sets other
    // values.
    description_->ParkSupp = 1;
    query_.host = query_test::kHost;
  }
  void TearDown() override {
    // The page refers to the base fixture's context, so it is destroyed before the base tears that
    // context down.
    if (page_.GetSafeHwnd() != nullptr) page_.DestroyWindow();
    QueryPageTest::TearDown();
  }

  // A fresh page started with the settings as they stand.
  void StartPage() {
    // A page left over from an earlier table row is destroyed so that `Create` can build a new
    // one.
    if (page_.GetSafeHwnd() != nullptr) page_.DestroyWindow();
    // The workflow is reset too, so that no combo or history state carries over between rows.
    page_.workflow = CBasicWorkflow();
    ASSERT_TRUE(page_.Create(IDD_BASIC_PAGE, &parent_));
    page_.workflow.Start(page_, context_);
    page_.workflow.UpdateWorkflowGroup(page_, context_, query_.host, false);
  }

  void StoreNames(const std::vector<std::u16string>& names) {
    InboxNameSlots slots;
    // Each name's age is its index, so the first name is the oldest (age 0).
    for (std::size_t i = 0; i < names.size(); ++i) slots[i] = {static_cast<std::int32_t>(i), names[i]};
    CRegistryOperations store(printer_);
    // The writer answers how many records it stored, and all of them must be stored.
    ASSERT_EQ(WriteInboxNameHistory(store, slots, names.size(), query_test::kUser), names.size());
  }

  std::vector<std::pair<std::int32_t, std::u16string>> StoredNames() {
    InboxNameSlots slots;
    CRegistryOperations store(printer_);
    // Only the first `count` slots are filled; the rest of `slots` stays unread.
    const std::size_t count = ReadInboxNameHistory(store, slots);
    std::vector<std::pair<std::int32_t, std::u16string>> names;
    for (std::size_t i = 0; i < count; ++i) names.emplace_back(slots[i].age, slots[i].name);
    return names;
  }

  std::vector<std::u16string> ComboItems() {
    std::vector<std::u16string> items;
    const int count = static_cast<int>(page_.SendDlgItemMessage(IDC_BASIC_PARK_NAME, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      WCHAR text[64] = {};
      page_.SendDlgItemMessage(IDC_BASIC_PARK_NAME, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }

  void Type(const std::u16string& text) {
    HWND combo = page_.GetDlgItem(IDC_BASIC_PARK_NAME)->GetSafeHwnd();
    // The combo is emptied first, and then each character goes as WM_CHAR so that the combo reacts
    // as it would to keys. An empty `text` just leaves the combo empty.
    SetWindowTextW(combo, u"");
    for (const char16_t c : text) SendMessageW(combo, WM_CHAR, c, 0);
  }

  // CB_GETDROPPEDSTATE answers nonzero while the drop-down list is shown.
  bool ListOpen() { return page_.SendDlgItemMessage(IDC_BASIC_PARK_NAME, CB_GETDROPPEDSTATE) != 0; }

  std::u16string DevModeParkName() const { return devMode_->ParkName; }

  // Declared before `page_`, which binds a reference to it at construction.
  PrinterQueryState query_;
  WorkflowHostDialog page_{context_, query_};
};

// The expected visibility of the five workflow controls: the inbox check box, the group, the name
// combo, the direct-print box and the link.
struct Visibility {
  bool toInbox, group, combo, directPrint, link;
};

TEST_F(BasicWorkflowTest, TheGroupByInboxSupportHostAndPrinterDefaults) {
  const struct {
    const char* name;
    std::int32_t parkSupp, parkboxState, directPrintAv, parkboxDefault, ticket, toInboxAv;
    bool host;
    Visibility shown;
    bool toInboxEnabled, directPrintEnabled, comboEnabled;
    std::int32_t toInbox, dirPrint;  // the DEVMODE's after the update; 5: left as it was
  } cases[] = {
      {"simple inbox, printer default to the inbox", 0, 0, 1, 0, 1, 1, true, {true, true, true, true, true}, true, true, true, 1, 5},
      {"simple inbox, printer default direct", 0, 0, 0, 1, 1, 1, true, {true, true, true, true, true}, false, true, true, 0, 5},
      {"no inbox box offered", 0, 0, 0, 2, 1, 0, true, {false, true, true, true, true}, false, true, true, 5, 5},
      {"names, destination direct", 1, 1, 1, 2, 1, 0, true, {false, true, true, true, true}, false, true, true, 5, 1},
      {"names, destination inbox", 1, 0, 1, 2, 1, 0, true, {false, true, true, true, true}, false, true, true, 5, 0},
      {"names, destination not offered", 1, 3, 1, 2, 1, 0, true, {false, false, false, false, false}, false, true, true, 5, 5},
      {"names without a host", 1, 2, 1, 2, 1, 0, false, {false, false, false, false, false}, false, true, true, 5, 5},
      {"names without a ticket", 1, 2, 1, 2, 0, 0, true, {false, true, true, true, true}, false, false, false, 5, 5},
      {"user name, default direct", 2, 0, 0, 1, 1, 0, true, {false, true, true, true, true}, false, false, false, 5, 1},
      {"user name without a host: no link", 2, 0, 1, 0, 1, 0, false, {false, true, true, true, false}, false, true, false, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    description_->ParkSupp = c.parkSupp;
    description_->ParkboxState = c.parkboxState;
    description_->DirectPrintAv = c.directPrintAv;
    description_->ParkboxDefault = c.parkboxDefault;
    description_->ToInboxAv = c.toInboxAv;
    devMode_->TicketAv = c.ticket;
    // Both fields are seeded with 5, a value that no row expects the update to write, so a 5 after
    // `StartPage` proves that the field was not touched.
    devMode_->ToInbox = 5;
    devMode_->DirPrint = 5;
    // An empty host stands for a printer whose host is not known.
    query_.host = c.host ? query_test::kHost : u"";
    StartPage();
    // The page's own window is not shown here, so its controls' own style tells.
    const auto visible = [this](int id) { return (page_.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
    const auto enabled = [this](int id) { return page_.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    // With `ParkSupp` 0 only the inbox check box matters. Otherwise that box must be hidden and
    // the group's controls are checked instead. For example, the row "names without a host" has
    // `ParkSupp` 1 and no host, so all five controls are hidden and `DirPrint` stays 5.
    if (c.parkSupp == 0) {
      EXPECT_EQ(visible(IDC_BASIC_TO_INBOX), c.shown.toInbox);
      EXPECT_EQ(enabled(IDC_BASIC_TO_INBOX), c.toInboxEnabled);
      EXPECT_EQ(page_.IsDlgButtonChecked(IDC_BASIC_TO_INBOX), devMode_->ToInbox != 0 ? 1u : 0u);
    } else {
      EXPECT_FALSE(visible(IDC_BASIC_TO_INBOX));
      EXPECT_EQ(visible(IDC_BASIC_PARKBOX_GROUP), c.shown.group);
      EXPECT_EQ(visible(IDC_BASIC_PARK_NAME), c.shown.combo);
      EXPECT_EQ(visible(IDC_BASIC_DIRECT_PRINT), c.shown.directPrint);
      EXPECT_EQ(visible(IDC_BASIC_OPEN_PARKBOX), c.shown.link);
      EXPECT_EQ(enabled(IDC_BASIC_DIRECT_PRINT), c.directPrintEnabled);
      EXPECT_EQ(enabled(IDC_BASIC_PARK_NAME), c.comboEnabled);
      EXPECT_EQ(page_.IsDlgButtonChecked(IDC_BASIC_DIRECT_PRINT), devMode_->DirPrint != 0 ? 1u : 0u);
    }
    EXPECT_EQ(devMode_->ToInbox, c.toInbox);
    EXPECT_EQ(devMode_->DirPrint, c.dirPrint);
  }
}

TEST_F(BasicWorkflowTest, TheUserNameIsSelectedWhenLoggedAndParkNameOtherwise) {
  StoreNames({u"bravo", u"charlie"});
  // Eight characters copy the seven letters and the terminator.
  std::copy_n(u"charlie", 8, devMode_->ParkName);
  devMode_->LogUser = 0;
  StartPage();
  // The two stored names plus one more item, the user name, as the `ParkSupp` 2 case below shows.
  EXPECT_EQ(ComboItems().size(), 3u);
  const auto selected = [this] { return static_cast<int>(page_.SendDlgItemMessage(IDC_BASIC_PARK_NAME, CB_GETCURSEL)); };
  // `SelectParkName` answers the index it selected, which must match the combo's current
  // selection.
  EXPECT_EQ(page_.workflow.SelectParkName(page_, u"charlie", false), selected());
  EXPECT_EQ(page_.workflow.SelectParkName(page_, u"Charlie", false), -1) << "names match exactly";
  // With `LogUser` set, the user name is selected and also becomes the DEVMODE's `ParkName`.
  devMode_->LogUser = 1;
  StartPage();
  EXPECT_EQ(page_.workflow.SelectParkName(page_, query_test::kUser, false), selected());
  EXPECT_EQ(DevModeParkName(), query_test::kUser);

  // With `ParkSupp` 2 the combo holds only the user name, and the `ParkName` that was set is
  // overwritten.
  description_->ParkSupp = 2;
  std::copy_n(u"someone", 8, devMode_->ParkName);
  StartPage();
  EXPECT_EQ(DevModeParkName(), query_test::kUser) << "with the user's name only";
  EXPECT_EQ(ComboItems(), std::vector<std::u16string>{query_test::kUser});
}

TEST_F(BasicWorkflowTest, StoredRecordsRoundTripAndKeepTheirLayout) {
  StoreNames({u"alpha", u"a name of twenty ch.", u"gamma"});
  EXPECT_EQ(StoredNames(), (std::vector<std::pair<std::int32_t, std::u16string>>{
                               {0, u"alpha"}, {1, u"a name of twenty ch."}, {2, u"gamma"}}));
  CRegistryOperations store(printer_);
  InboxNameRecords raw{};
  // Reads the raw binary value to check the byte layout, not just the round trip.
  ASSERT_TRUE(store.ReadUserKeyValue(kInboxNameRecordsValue, &raw, sizeof raw));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&raw);
  // Records are 48 bytes each: a 4-byte age, 21 UTF-16 characters (42 bytes) and 2 padding bytes.
  // So the second record starts at byte 48 and its name at byte 52.
  EXPECT_EQ(bytes[48], 1) << "the second record's age";
  EXPECT_EQ(bytes[52], 'a');
  // Twenty characters fill 40 bytes from byte 52, so the terminator sits at 48 + 4 + 40.
  EXPECT_EQ(bytes[48 + 4 + 40], 0) << "twenty characters and the terminator";
  // Records 3 to 9 (bytes 3 × 48 = 144 to 10 × 48 = 480) stay zero when only three names are
  // stored.
  EXPECT_TRUE(std::all_of(bytes + 144, bytes + 480, [](std::uint8_t b) { return b == 0; }));

  // A name that fills its 21 characters without terminator is read within its record.
  std::fill(std::begin(raw.records[1].name), std::end(raw.records[1].name), u'x');
  // A nonzero padding byte right after the unterminated name shows that the reader stops at 21
  // characters.
  raw.records[1].padding[0] = 'y';
  ASSERT_TRUE(store.WriteUserKeyValue(kInboxNameRecordsValue, &raw, REG_BINARY, sizeof raw));
  EXPECT_EQ(StoredNames()[1].second, std::u16string(21, u'x'));

  // Short or missing values give no history.
  ASSERT_TRUE(store.WriteUserKeyValue(kInboxNameRecordsValue, &raw, REG_BINARY, 96));
  EXPECT_TRUE(StoredNames().empty());
  const std::uint16_t shortCount = 3;
  ASSERT_TRUE(store.WriteUserKeyValue(kInboxNameRecordsValue, &raw, REG_BINARY, sizeof raw));
  // A two-byte count value is likewise rejected.
  ASSERT_TRUE(store.WriteUserKeyValue(kInboxNameCountValue, &shortCount, REG_BINARY, sizeof shortCount));
  EXPECT_TRUE(StoredNames().empty());
  const std::uint32_t tooMany = 40;
  // A count larger than the ten slots is limited to 10.
  ASSERT_TRUE(store.WriteUserKeyValue(kInboxNameCountValue, &tooMany, REG_DWORD, sizeof tooMany));
  EXPECT_EQ(StoredNames().size(), 10u);
}

TEST_F(BasicWorkflowTest, AnEleventhNameReplacesTheOldestAndTheUserNameIsNeverStored) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 10; ++i) names.push_back(u"name" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  StoreNames(names);
  // Ten stored names plus the user name make 11 items.
  StartPage();
  EXPECT_EQ(ComboItems().size(), 11u);
  Type(u"newest");
  // `SaveParkName` updates only the DEVMODE and the combo; the registry keeps the old list until
  // `SaveParkNameHistory`.
  page_.workflow.SaveParkName(page_, context_);
  EXPECT_EQ(DevModeParkName(), u"newest");
  EXPECT_EQ(devMode_->LogUser, 0);
  const std::vector<std::u16string> items = ComboItems();
  EXPECT_EQ(std::count(items.begin(), items.end(), u"name0"), 0) << "the oldest left the list";
  EXPECT_EQ(std::count(items.begin(), items.end(), u"newest"), 1);
  EXPECT_EQ(StoredNames().front().second, u"name0") << "nothing stored before OK";

  page_.workflow.SaveParkNameHistory(context_);
  const auto stored = StoredNames();
  ASSERT_EQ(stored.size(), 10u);
  // The new name takes the slot of the oldest (`name0`) with the highest age, 9, and every other
  // name's age drops by one, so `name1` becomes age 0.
  EXPECT_EQ(stored[0], (std::pair<std::int32_t, std::u16string>{9, u"newest"}));
  for (int i = 1; i < 10; ++i) EXPECT_EQ(stored[static_cast<std::size_t>(i)], (std::pair{i - 1, names[static_cast<std::size_t>(i)]}));
  for (const auto& [age, name] : stored) EXPECT_NE(name, query_test::kUser);
}

TEST_F(BasicWorkflowTest, ParkNameAndLogUserFromWhatIsLeftInTheCombo) {
  const struct {
    std::u16string typed;
    std::u16string parkName;
    std::int32_t logUser;
  } cases[] = {{u"project", u"project", 0}, {query_test::kUser, query_test::kUser, 1}, {u"", query_test::kUser, 1},
               {u"Alice", u"Alice", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.typed));
    StartPage();
    Type(c.typed);
    page_.workflow.SaveParkName(page_, context_);
    EXPECT_EQ(DevModeParkName(), c.parkName);
    EXPECT_EQ(devMode_->LogUser, c.logUser);
  }
  // A history of the user's name alone is not written; one with another name is, without the user's.
  StartPage();
  // A fresh page holds only the user name, so nothing is written.
  page_.workflow.SaveParkNameHistory(context_);
  EXPECT_TRUE(StoredNames().empty());
  Type(u"first");
  page_.workflow.SaveParkName(page_, context_);
  page_.workflow.SaveParkNameHistory(context_);
  // The only stored name is the new one, with age 0, and the user name is left out.
  EXPECT_EQ(StoredNames(), (std::vector<std::pair<std::int32_t, std::u16string>>{{0, u"first"}}));
}

TEST_F(BasicWorkflowTest, ATypedPrefixOfAStoredNameKeepsTheListOpen) {
  StoreNames({u"project", u"plan"});
  StartPage();
  HWND combo = page_.GetDlgItem(IDC_BASIC_PARK_NAME)->GetSafeHwnd();
  const struct {
    std::u16string typed;
    bool open;
  } cases[] = {{u"pro", true}, {u"project", true}, {u"pz", false}, {u"projects", false}, {u"PRO", false}, {u"al", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.typed));
    // Focus is sent directly; the focus notification opens the list.
    SendMessageW(combo, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(ListOpen()) << "focus opens the list";
    Type(c.typed);
    EXPECT_EQ(ListOpen(), c.open);
    WCHAR text[32] = {};
    GetWindowTextW(combo, text, 32);
    EXPECT_EQ(std::u16string(text), c.typed) << "the typed text stays";
    // Losing focus closes the list whatever was typed.
    SendMessageW(combo, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(ListOpen());
  }
}

// Each address starts with a space. IPv6 hosts are bracketed, and the zone is added only when it
// is asked for and not empty. `openPB` is appended only with a ticket, as UTF-8 percent-encoded in
// lower-case hex. The host ":odd" is left unbracketed.
TEST(ParkboxAddressTest, HostsZonesAndInboxNames) {
  const struct {
    std::u16string host, zone;
    bool withZone, ticket;
    std::u16string name, address;
  } cases[] = {
      {u"10.0.0.7", u"", false, false, u"x", u" http://10.0.0.7/home.jsp"},
      {u"10.0.0.7", u"", false, true, u"my box", u" http://10.0.0.7/home.jsp?openPB=my%20box"},
      {u"FE80::1", u"4", true, false, u"", u" http://[FE80::1%4]/home.jsp"},
      {u"FE80::1", u"4", false, false, u"", u" http://[FE80::1]/home.jsp"},
      {u"FE80::1", u"", true, false, u"", u" http://[FE80::1]/home.jsp"},
      {u"2001:DB8::5", u"", false, true, u"\u00e9t\u00e9", u" http://[2001:DB8::5]/home.jsp?openPB=%c3%a9t%c3%a9"},
      {u":odd", u"", false, false, u"", u" http://:odd/home.jsp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParkboxAddress(c.host, c.zone, c.withZone, c.ticket, c.name), c.address) << winplat::to_utf8(c.address);
  }
}

class ParkboxLinkTest : public BasicWorkflowTest {
 protected:
  void SetUp() override {
    BasicWorkflowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Registers a browser that records each address it is given, so the click can be checked
    // without opening a page.
    record_ = recording_browser::Register(root(), u"");
  }

  // Clicks the link and answers the address the browser received.
  std::string OpenedAddress() {
    // Sends the click as the button itself would, so it goes through the message map to
    // `OpenParkbox`.
    page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BASIC_OPEN_PARKBOX, BN_CLICKED),
                      reinterpret_cast<LPARAM>(page_.GetDlgItem(IDC_BASIC_OPEN_PARKBOX)->GetSafeHwnd()));
    return recording_browser::TakeRecord(record_);
  }

  fs::path record_;
};

TEST_F(ParkboxLinkTest, TheBrowserReceivesTheInboxPage) {
  // The zone appears in the opened address only under this profile; every other row uses a default
  // profile.
  winplat::seams::OsProfile xp;
  xp.major = 5;
  xp.minor = 1;
  xp.build = 2600;
  const struct {
    std::u16string host, zone;
    bool xp;
    std::int32_t ticket;
    std::string address;
    std::u16string upperHost;
  } cases[] = {
      {u"10.0.0.7", u"", false, 1, "http://10.0.0.7/home.jsp?openPB=my%20box\n", u"10.0.0.7"},
      {u"fe80::1", u"4", true, 0, "http://[FE80::1%4]/home.jsp\n", u"FE80::1"},
      {u"fe80::1", u"4", false, 0, "http://[FE80::1]/home.jsp\n", u"FE80::1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    winplat::seams::set_os_profile(c.xp ? xp : winplat::seams::OsProfile{});
    devMode_->TicketAv = c.ticket;
    // The host is given in lower case; the opened address and the host text afterwards are both in
    // upper case.
    query_.host = c.host.c_str();
    query_.zone = c.zone.c_str();
    StartPage();
    // The typed name is added to the address only in the row with a ticket; without one, the
    // address ends at "home.jsp".
    page_.GetDlgItem(IDC_BASIC_PARK_NAME)->SetWindowText(u"my box");
    EXPECT_EQ(OpenedAddress(), c.address);
    EXPECT_EQ(query_.host.str(), c.upperHost) << "the page's host text is upper case from now on";
  }
}

}  // namespace
