// The custom port dialog with the session's thread, the install window's thread and a scripted user, over the
// real setup services of the test machine.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "custom_port_session.h"
#include "testing/window_placement.h"

namespace custom_port_test {
namespace {

// Scripted tests of the custom port dialog. Each test first queues a script with
// driver().expect_dialog and then creates a DialogOwner. The script acts on the live dialog, while
// the test thread takes the dialog's answers in order with TakeAnswer and TakeTypeChange and
// replies through owner.Tell. The opened answer always comes first. It is followed by type
// changes, a cancel or a chosen port, and Join returns the dialog's end code. The offered types
// and the fields depend on the setup chosen beforehand: AcquireMonitors, ChooseModelAndPort and
// ConnectPrinter.
constexpr char16_t kLocal[] = u"Local Port";
constexpr char16_t kLpr[] = u"LPR Port";
constexpr char16_t kTcpIp[] = u"Standard TCP/IP Port";
// These indices hold only when AcquireMonitors is called with no missing monitor; with LPR
// missing, TCP/IP moves to index 1 (see the NoLpr case).
constexpr int kLprEntry = 1;    // with every monitor installed
constexpr int kTcpIpEntry = 2;

// Formats a rect as "left,top,right,bottom" so that a failed comparison prints readable
// coordinates, e.g. {0, 0, 400, 315} gives "0,0,400,315".
std::string Describe(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

TEST_F(CustomPortTest, TheControlsStandAtTheirPlacesUnderAPaintedTitleBandThatMovesTheWindow) {
  AcquireMonitors();
  struct Placement {
    int id;
    RECT rect;  // client pixels of the dialog's 6 x 13 cell
  };
  const Placement kPlacements[] = {
      {IDC_CUSTOM_PORT_NAME_LABEL, {21, 139, 171, 152}}, {IDC_CUSTOM_PORT_NAME, {21, 156, 291, 175}},
      {IDC_CUSTOM_PORT_ADDRESS_LABEL, {21, 188, 171, 201}}, {IDC_CUSTOM_PORT_ADDRESS, {21, 204, 291, 223}},
      {IDOK, {222, 279, 297, 301}}, {IDCANCEL, {306, 279, 381, 301}},
  };
  // Filled inside the script and checked after Join, so the text assertions run on the test thread
  // once the dialog has gone.
  std::vector<winplat::ui::DrawCall> painted;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    RECT client{};
    GetClientRect(s.handle(), &client);
    EXPECT_EQ(Describe(client), "0,0,400,315");
    EXPECT_EQ(GetWindowLongW(s.handle(), GWL_STYLE) & WS_CAPTION, 0) << "the title is painted, not a caption";
    for (const Placement& placement : kPlacements) {
      EXPECT_EQ(Describe(ClientRectOf(s.item(placement.id))), Describe(placement.rect)) << "control " << placement.id;
    }
    // Only left, top and right of the type list are compared; bottom is replaced by 0 before
    // formatting.
    const RECT types = ClientRectOf(s.item(IDC_CUSTOM_PORT_TYPE));
    EXPECT_EQ(Describe({types.left, types.top, types.right, 0}), "21,100,231,0");
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_NAME_LABEL), u"Port name");
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_ADDRESS_LABEL), u"Address");

    // Clearing first leaves drawn_calls holding only the calls of this one paint.
    winplat::ui::clear_drawn_calls();
    s.paint();
    painted = winplat::ui::drawn_calls();

    // The press at y 30 must start no caption drag and the press at y 12 exactly one, aimed at the
    // dialog; this places the draggable band above y 30 and around y 12.
    s.press_mouse(POINT{200, 30});
    EXPECT_TRUE(driver().caption_drags().empty()) << "below the band the window stays";
    s.press_mouse(POINT{200, 12});
    ASSERT_EQ(driver().caption_drags().size(), 1u);
    EXPECT_EQ(driver().caption_drags()[0].window, s.handle());
    s.cancel();
  });
  // The script only cancels, so exactly two answers arrive, opened then cancelled, and Join gives
  // IDCANCEL.
  DialogOwner owner(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  EXPECT_EQ(TakeAnswer().result, kCustomPortCancelled);
  EXPECT_EQ(owner.Join(), IDCANCEL);

  std::vector<std::u16string> texts;
  // Only DrawText calls are kept, in paint order, so the expectation below also checks the order
  // of the three texts.
  for (const winplat::ui::DrawCall& call : painted) {
    if (call.operation == "DrawText") texts.push_back(call.text);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{
                       u"More connectivity",
                       u"You can create your own specific print port from the types supported by your printer.",
                       u"Choose a port type"}));
}

// The port types offered follow the machine's monitors; the dialog opens on "Local Port" and ends without an
// answer however the user closes it.
struct OfferCase {
  const char* name;
  // Monitor names passed to AcquireMonitors as missing; their types drop out of the list.
  std::vector<std::u16string_view> missingMonitors;
  std::vector<std::u16string> entries;
  // Expected CB_GETITEMDATA of each entry, in list order.
  std::vector<LRESULT> types;
  // How the script closes the dialog; every case must still end with the cancelled answer.
  void (*close)(DialogSession&);
};
// Lets gtest name a failing case by its name rather than by dumping its bytes.
void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }

class CustomPortOfferTest : public CustomPortTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(CustomPortOfferTest, OffersTheTypesOfTheInstalledMonitorsWithLocalFirst) {
  const OfferCase& c = GetParam();
  AcquireMonitors(c.missingMonitors);
  std::unique_ptr<DialogOwner> owner;
  // The slot must be compared while the dialog is open, since after it ends the slot is null; the
  // result is kept and checked after Join.
  bool slotHeldTheDialog = false;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    // owner is set by the make_unique below and read here from the script.
    slotHeldTheDialog = owner->WindowSlot() == s.handle();
    EXPECT_EQ(PortTypeEntries(s), c.entries);
    std::vector<LRESULT> types;
    // The item data rather than the position identifies a type; Local carries 2 in all three
    // cases, whichever monitors are missing.
    for (int i = 0; i < static_cast<int>(c.entries.size()); ++i) {
      types.push_back(SendMessageW(s.item(IDC_CUSTOM_PORT_TYPE), CB_GETITEMDATA, i, 0));
    }
    EXPECT_EQ(types, c.types);
    // Opening state: Local at index 0, OK off until a name is typed, and the address with its
    // label hidden, because a local port has no address.
    EXPECT_EQ(s.current(IDC_CUSTOM_PORT_TYPE), 0);
    EXPECT_FALSE(s.enabled(IDOK));
    EXPECT_TRUE(s.enabled(IDC_CUSTOM_PORT_NAME));
    EXPECT_FALSE(s.visible(IDC_CUSTOM_PORT_ADDRESS));
    EXPECT_FALSE(s.visible(IDC_CUSTOM_PORT_ADDRESS_LABEL));
    c.close(s);
  });
  owner = std::make_unique<DialogOwner>(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  // Cancel, Escape and the system menu's close all give the same cancelled answer and IDCANCEL.
  EXPECT_EQ(TakeAnswer().result, kCustomPortCancelled);
  EXPECT_EQ(owner->Join(), IDCANCEL);
  EXPECT_TRUE(slotHeldTheDialog) << "the install window's slot holds the open dialog";
  EXPECT_EQ(owner->WindowSlot(), nullptr) << "no handle of a dialog that has gone";
}

// The lambda makes each case's name the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Monitors, CustomPortOfferTest,
    ::testing::Values(
        OfferCase{"AllMonitorsClosedByCancel", {}, {kLocal, kLpr, kTcpIp}, {2, 3, 1},
                  [](DialogSession& s) { s.cancel(); }},
        OfferCase{"NoLprClosedByEscape", {u"LPR Port"}, {kLocal, kTcpIp}, {2, 1},
                  [](DialogSession& s) { s.press_key(VK_ESCAPE); }},
        OfferCase{"OnlyLocalClosedByTheSystemMenu",
                  {u"LPR Port", u"Standard TCP/IP Port"},
                  {kLocal},
                  {2},
                  [](DialogSession& s) { SendMessageW(s.handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(CustomPortTest, ALocalPortIsAnsweredTrimmedAndTheInstallWindowClosesTheDialog) {
  AcquireMonitors();
  // Set by the script and asserted after Join; looked is reached only after the cursor has been
  // checked.
  bool waitedWhileBusy = false;
  Checkpoint looked;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    s.focus(IDC_CUSTOM_PORT_NAME);
    s.press_key(VK_RETURN);  // nothing typed yet: no answer
    // The leading and trailing spaces are stripped as the text is typed, so the field reads
    // "DESK_PORT" and OK turns on.
    s.type(IDC_CUSTOM_PORT_NAME, u"  DESK_PORT  ");
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_NAME), u"DESK_PORT");
    EXPECT_TRUE(s.enabled(IDOK));
    s.ok();
    waitedWhileBusy = ShowsWaitCursor(s, IDC_CUSTOM_PORT_NAME);
    looked.Reach();
    s.wait_until_ended();
  });
  DialogOwner owner(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  EXPECT_EQ(TakeAnswer(), (Answer{kCustomPortLocal, u"DESK_PORT", u"<none>", 0}));
  // Asserted before the close is sent, so the wait cursor was read while the dialog still awaited
  // the install window.
  ASSERT_TRUE(looked.Reached());
  // OK alone does not end the dialog; it ends once the install window sends WM_CUSTOM_PORT_CLOSE,
  // and Join then gives IDOK.
  owner.Tell(WM_CUSTOM_PORT_CLOSE);
  EXPECT_EQ(owner.Join(), IDOK);
  EXPECT_TRUE(waitedWhileBusy);
  // One OK press gives one answer; none is left over.
  EXPECT_FALSE(AnswerPending());
}

TEST_F(CustomPortTest, EachTypeChangeIsAnsweredAndSetsTheFieldsWithoutAPrinterConnection) {
  AcquireMonitors();
  // A model and a port are chosen, but no printer is connected, so the address stays for the user
  // to type.
  ChooseModelAndPort();
  struct Fields {
    bool nameEnabled;
    bool addressShown;
    bool addressEnabled;
    std::u16string name;
    std::u16string address;
    bool okEnabled;
    bool operator==(const Fields&) const = default;
  };
  std::vector<Fields> seen;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    // Snapshot of the fields after each type change, compared all at once at the end.
    const auto read = [&] {
      seen.push_back(Fields{s.enabled(IDC_CUSTOM_PORT_NAME), s.visible(IDC_CUSTOM_PORT_ADDRESS),
                            s.enabled(IDC_CUSTOM_PORT_ADDRESS), s.text(IDC_CUSTOM_PORT_NAME),
                            s.text(IDC_CUSTOM_PORT_ADDRESS), s.enabled(IDOK)});
    };
    s.choose(IDC_CUSTOM_PORT_TYPE, kTcpIpEntry);
    AwaitSession(s, 2);
    read();
    s.type(IDC_CUSTOM_PORT_NAME, u"HALL");
    s.type(IDC_CUSTOM_PORT_ADDRESS, u"10.0.0.7");
    EXPECT_TRUE(s.enabled(IDOK)) << "name and address typed";
    // The name and address typed under TCP/IP do not survive the switch: the LPR snapshot shows
    // both empty.
    s.choose(IDC_CUSTOM_PORT_TYPE, kLprEntry);
    AwaitSession(s, 3);
    read();
    s.choose(IDC_CUSTOM_PORT_TYPE, 0);
    AwaitSession(s, 4);
    read();
    s.cancel();
  });
  DialogOwner owner(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  EXPECT_EQ(TakeTypeChange(owner), (Answer{kCustomPortTypeChanged, u"<none>", u"<none>", kPortTypeTcpIp}));
  EXPECT_EQ(TakeTypeChange(owner), (Answer{kCustomPortTypeChanged, u"<none>", u"<none>", kPortTypeLpr}));
  EXPECT_EQ(TakeTypeChange(owner), (Answer{kCustomPortTypeChanged, u"<none>", u"<none>", kPortTypeLocal}));
  EXPECT_EQ(TakeAnswer().result, kCustomPortCancelled);
  EXPECT_EQ(owner.Join(), IDCANCEL);
  // TCP/IP: name and address editable. LPR: name locked, since it is derived from the address.
  // Local: address hidden. All fields are emptied on each change, so OK is off in all three.
  EXPECT_EQ(seen, (std::vector<Fields>{{true, true, true, u"", u"", false},
                                       {false, true, true, u"", u"", false},
                                       {true, false, true, u"", u"", false}}));
}

// With a printer connection the address is the printer's and stays locked; the services name the port after
// it, so OK is there at once. The install window refuses the first port (500) and takes the second (400).
struct ConnectedCase {
  const char* name;
  // Combo index chosen by the script.
  int entry;
  std::int32_t type;
  // Name the services propose for the connected printer's address.
  std::u16string proposedName;
  bool nameEditable;
  // Name answered after the refusal; for LPR the name is locked, so it repeats the proposed one.
  std::u16string secondName;
};
void PrintTo(const ConnectedCase& c, std::ostream* out) { *out << c.name; }

class CustomPortConnectedTest : public CustomPortTest, public ::testing::WithParamInterface<ConnectedCase> {};

TEST_P(CustomPortConnectedTest, TheAddressIsLockedAndThePortIsNamedAfterIt) {
  const ConnectedCase& c = GetParam();
  AcquireMonitors();
  ChooseModelAndPort();
  ConnectPrinter(kPrinterHost);
  std::unique_ptr<DialogOwner> owner;
  bool busyAfterOk = false;
  // The two flags start at the opposite of their expected values, so a script that never sets them
  // fails.
  bool busyAfterRefusal = true;
  Checkpoint looked;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    s.choose(IDC_CUSTOM_PORT_TYPE, c.entry);
    AwaitSession(s, 2);
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_ADDRESS), kPrinterHost);
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_PORT_ADDRESS));
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_NAME), c.proposedName);
    EXPECT_EQ(s.enabled(IDC_CUSTOM_PORT_NAME), c.nameEditable);
    EXPECT_TRUE(s.enabled(IDOK));
    s.ok();
    busyAfterOk = ShowsWaitCursor(s, IDOK);
    looked.Reach();
    // Relayed reaches 2 here: one for the type change and one for the refusal. The busy test,
    // which has no type change, waits for 1.
    s.wait_until([&] { return owner->Relayed() >= 2; }, "the install window's refusal, after the type was handed back");
    busyAfterRefusal = ShowsWaitCursor(s, IDOK);
    // Only an editable name is retyped; LPR presses OK again with the same name.
    if (c.nameEditable) s.type(IDC_CUSTOM_PORT_NAME, c.secondName);
    s.ok();
    s.wait_until_ended();
  });
  owner = std::make_unique<DialogOwner>(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  EXPECT_EQ(TakeTypeChange(*owner), (Answer{kCustomPortTypeChanged, u"<none>", u"<none>", c.type}));
  EXPECT_EQ(TakeAnswer(), (Answer{kCustomPortNetwork, c.proposedName, kPrinterHost, c.type}));
  ASSERT_TRUE(looked.Reached());
  // WM_CUSTOM_PORT_READY is the install window's refusal of the first port. It clears the busy
  // state, so the second OK answers again.
  owner->Tell(WM_CUSTOM_PORT_READY);
  EXPECT_EQ(TakeAnswer(), (Answer{kCustomPortNetwork, c.secondName, kPrinterHost, c.type}));
  owner->Tell(WM_CUSTOM_PORT_CLOSE);
  EXPECT_EQ(owner->Join(), IDOK);
  EXPECT_TRUE(busyAfterOk);
  EXPECT_FALSE(busyAfterRefusal);
}

// TCP/IP proposes an editable name joined with '_'; LPR proposes a locked name joined with ':'.
INSTANTIATE_TEST_SUITE_P(
    Types, CustomPortConnectedTest,
    ::testing::Values(ConnectedCase{"TcpIp", kTcpIpEntry, kPortTypeTcpIp, u"PLOTTER-HALL_JIVPRINT", true, u"HALL"},
                      ConnectedCase{"Lpr", kLprEntry, kPortTypeLpr, u"PLOTTER-HALL:JIVPRINT", false,
                                    u"PLOTTER-HALL:JIVPRINT"}),
    [](const ::testing::TestParamInfo<ConnectedCase>& info) { return std::string(info.param.name); });

TEST_F(CustomPortTest, AnLprPortIsRenamedFromEachTypedAddress) {
  AcquireMonitors();
  ChooseModelAndPort();
  std::vector<std::u16string> names;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    s.choose(IDC_CUSTOM_PORT_TYPE, kLprEntry);
    AwaitSession(s, 2);
    // The address is trimmed as it is typed, like the name.
    s.type(IDC_CUSTOM_PORT_ADDRESS, u" 10.0.0.7 ");
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_ADDRESS), u"10.0.0.7");
    names.push_back(s.text(IDC_CUSTOM_PORT_NAME));
    s.type(IDC_CUSTOM_PORT_ADDRESS, u"plotter-hall");
    names.push_back(s.text(IDC_CUSTOM_PORT_NAME));
    EXPECT_TRUE(s.enabled(IDOK));
    s.type(IDC_CUSTOM_PORT_ADDRESS, u"");
    names.push_back(s.text(IDC_CUSTOM_PORT_NAME));
    EXPECT_FALSE(s.enabled(IDOK)) << "no address";
    s.type(IDC_CUSTOM_PORT_ADDRESS, u"plotter-hall");
    s.ok();
    s.wait_until_ended();
  });
  DialogOwner owner(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  EXPECT_EQ(TakeTypeChange(owner).result, kCustomPortTypeChanged);
  // The answer keeps the address as typed, in lower case, beside the upper-cased name.
  EXPECT_EQ(TakeAnswer(), (Answer{kCustomPortNetwork, u"PLOTTER-HALL:JIVPRINT", u"plotter-hall", kPortTypeLpr}));
  owner.Tell(WM_CUSTOM_PORT_CLOSE);
  EXPECT_EQ(owner.Join(), IDOK);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"10.0.0.7:JIVPRINT", u"PLOTTER-HALL:JIVPRINT", u""}));
}

TEST_F(CustomPortTest, WithoutAModelTheServicesNameNoPortAndOkStaysOff) {
  AcquireMonitors();
  // With no ChooseModelAndPort, the printer's address is filled in but no name can be proposed.
  ConnectPrinter(kPrinterHost);
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    s.choose(IDC_CUSTOM_PORT_TYPE, kTcpIpEntry);
    AwaitSession(s, 2);
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_ADDRESS), kPrinterHost);
    EXPECT_EQ(s.text(IDC_CUSTOM_PORT_NAME), u"");
    EXPECT_FALSE(s.enabled(IDOK));
    s.cancel();
  });
  DialogOwner owner(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  EXPECT_EQ(TakeTypeChange(owner).result, kCustomPortTypeChanged);
  EXPECT_EQ(TakeAnswer().result, kCustomPortCancelled);
  EXPECT_EQ(owner.Join(), IDCANCEL);
}

TEST_F(CustomPortTest, NothingTheUserDoesWhileTheEngineWorksChangesTheAnswer) {
  AcquireMonitors();
  Checkpoint pressedAgain;
  std::unique_ptr<DialogOwner> owner;
  driver().expect_dialog({.template_id = IDD_CUSTOM_PORT}, [&](DialogSession& s) {
    AwaitSession(s, 1);
    s.type(IDC_CUSTOM_PORT_NAME, u"DESK");
    s.ok();
    AwaitSession(s, 2);  // the session reads the answer while the user acts again
    // While the first answer is being read, a second OK, Return, Escape and typing must neither
    // end the dialog nor send another answer.
    s.ok();
    s.focus(IDC_CUSTOM_PORT_NAME);
    s.press_key(VK_RETURN);
    s.press_key(VK_ESCAPE);
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_PORT_TYPE)) << "the type stays while the engine works";
    s.type(IDC_CUSTOM_PORT_NAME, u"DESK-RENAMED-WHILE-BUSY");
    EXPECT_FALSE(s.ended()) << "Escape ended the dialog while the engine read its texts";
    pressedAgain.Reach();
    // After the refusal the type list is enabled again, so the busy state lasts exactly until the
    // install window replies.
    s.wait_until([&] { return owner->Relayed() >= 1; }, "the install window's refusal");
    EXPECT_TRUE(s.enabled(IDC_CUSTOM_PORT_TYPE));
    s.type(IDC_CUSTOM_PORT_NAME, u"DESK2");
    s.ok();
    s.wait_until_ended();
  });
  owner = std::make_unique<DialogOwner>(context_.get(), link_);
  EXPECT_EQ(TakeAnswer().result, kCustomPortOpened);
  EXPECT_EQ(TakeAnswer(), (Answer{kCustomPortLocal, u"DESK", u"<none>", 0}));
  // The pointer is kept to check that typing during the busy state neither replaces the answered
  // buffer nor rewrites its text.
  const WCHAR* answered = link_.m_answers.m_pszCustomPortName;
  ASSERT_TRUE(pressedAgain.Reached());
  EXPECT_FALSE(AnswerPending()) << "a press while busy signalled again";
  EXPECT_EQ(link_.m_answers.m_pszCustomPortName, answered);
  EXPECT_EQ(Text(link_.m_answers.m_pszCustomPortName), u"DESK") << "typing moved the answered text";
  EXPECT_EQ(link_.m_answers.m_eCustomPortType, 0);
  owner->Tell(WM_CUSTOM_PORT_READY);
  // Once refused, OK answers again, now with the name retyped afterwards.
  EXPECT_EQ(TakeAnswer(), (Answer{kCustomPortLocal, u"DESK2", u"<none>", 0})) << "OK works again once refused";
  owner->Tell(WM_CUSTOM_PORT_CLOSE);
  EXPECT_EQ(owner->Join(), IDOK);
}

}  // namespace
}  // namespace custom_port_test
