/*
 * Drives CErrorMessage in the test program, whose own string table stands in for every language
 * through ProgramTableLookup. The tests check what each error code shows: caption, texts with
 * their inserts, icon, italic technical line, check box, and the state handed back. A scripted
 * dialog session reads the live controls while the dialog is modal and then presses OK, and Show
 * gathers those readings into a Shown record. Geometry helpers turn template units into pixels and
 * measure text, so the shrink test can predict how far the OK button and the client area move.
 * FindErrorDefinition is also checked directly.
 */
#include "error_dialog/error_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/modules.h"
#include "base/resources.h"
#include "error_dialog/error_message_ids.h"
#include "gdi/wingdi.h"
#include "ui_test_support.h"

namespace {

using winplat::ui::DialogSession;

// The program carries the module's resources: its string table stands in for every language.
void ProgramTableLookup(CString& text, UINT stringId, int, HANDLE, HMODULE*) {
  const WCHAR* found = nullptr;
  // A buffer size of 0 makes LoadStringW return a pointer into the resource and its length. Table
  // strings carry no terminator there, so CString takes exactly that many characters; an absent id
  // gives an empty text.
  const int length = LoadStringW(GetModuleHandleW(nullptr), stringId, reinterpret_cast<LPWSTR>(&found), 0);
  text = length > 0 && found != nullptr ? CString(found, length) : CString();
}

// Yields the first image's bytes, or an empty vector when the icon cannot be read, so an
// unreadable icon never equals a loaded sign.
std::vector<BYTE> IconBytes(HICON icon) {
  const auto object = winplat::icon_object(icon);
  return object && !object->images.empty() ? object->images.front().data : std::vector<BYTE>();
}

std::vector<BYTE> ProgramIcon(int id) {
  return IconBytes(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
}

// False when the control has no font set, which is the case for the system font, or when
// GetObjectW fails. Otherwise it answers the LOGFONTW italic flag.
bool Italic(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW logFont{};
  return font != nullptr && GetObjectW(font, sizeof logFont, &logFont) != 0 && logFont.lfItalic != 0;
}

// Maps both corners of the control's screen rectangle into the parent's client coordinates, so the
// result compares directly with MapDialogRect pixels.
RECT InParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& corner : corners) ScreenToClient(GetParent(window), &corner);
  rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return rect;
}

// Converts a rectangle given in dialog units into pixels for this dialog's font, as the template
// placement would.
RECT TemplateRect(HWND dialog, int left, int top, int width, int height) {
  RECT rect{left, top, left + width, top + height};
  MapDialogRect(dialog, &rect);
  return rect;
}

int HeightOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

// What the dialog gives back for a control: a line's ascent when its text fits one line, its whole height when
// it has no text (the message keeps its place).
int SpaceOf(HWND dialog, int id, const std::u16string& text) {
  const HWND control = GetDlgItem(dialog, id);
  if (text.empty()) return id == IDC_ERROR_MESSAGE ? 0 : HeightOf(control);
  const HDC dc = GetDC(control);
  SIZE extent{};
  TEXTMETRICW metrics{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(control, dc);
  RECT client{};
  GetClientRect(control, &client);
  // The text counts as one line when its width is below the client width; then one ascent is
  // expected back. A wrapping text is expected to give back nothing.
  return extent.cx < client.right ? metrics.tmAscent : 0;
}

// What one run of the dialog showed. The fields are read while the dialog is up, and an empty
// string means that control was hidden.
struct Shown {
  std::u16string caption;
  std::u16string message;
  std::u16string whatToDo;  // empty: hidden
  std::u16string technical;
  std::u16string checkBox;
  bool hintIcon = false;
  bool technicalItalic = false;
  std::vector<BYTE> icon;
  int space = 0;  // what the dialog should have given back
  RECT okButton{};
  RECT okTemplate{};  // where the template puts it
  int clientHeight = 0;
  int templateHeight = 0;
};

class ErrorMessageTest : public UiTest {
 protected:
  // Runs the dialog for the code and reads what it shows; the script then presses OK (ticking the box first
  // when asked).
  Shown Show(int code, const char16_t* first, const char16_t* second, int offer, bool tick, int* result,
             int* checkState, int productKind = kProductKindDriver) {
    Shown shown;
    driver().expect_dialog([&](DialogSession& session) {
      const HWND dialog = session.handle();
      shown.caption = session.caption();
      shown.message = session.text(IDC_ERROR_MESSAGE);
      if (session.visible(IDC_ERROR_WHAT_TO_DO)) shown.whatToDo = session.text(IDC_ERROR_WHAT_TO_DO);
      if (session.visible(IDC_ERROR_TECHNICAL_INFO)) shown.technical = session.text(IDC_ERROR_TECHNICAL_INFO);
      if (session.visible(IDC_ERROR_CHECK_BOX)) shown.checkBox = session.text(IDC_ERROR_CHECK_BOX);
      shown.hintIcon = session.visible(IDC_ERROR_HINT_ICON);
      shown.technicalItalic = Italic(session.item(IDC_ERROR_TECHNICAL_INFO));
      shown.icon = IconBytes(reinterpret_cast<HICON>(SendMessageW(session.item(IDC_ERROR_ICON), STM_GETICON, 0, 0)));
      // Adds what each text control should give back. With no check box, its full height is added
      // too: ascents of 13 and 13 with a hidden 10-pixel box make 36.
      shown.space = SpaceOf(dialog, IDC_ERROR_MESSAGE, shown.message) +
                    SpaceOf(dialog, IDC_ERROR_WHAT_TO_DO, shown.whatToDo) +
                    SpaceOf(dialog, IDC_ERROR_TECHNICAL_INFO, shown.technical);
      if (shown.checkBox.empty()) shown.space += HeightOf(session.item(IDC_ERROR_CHECK_BOX));
      shown.okButton = InParent(session.item(IDOK));
      // The OK button's template place is 114,128 with size 50 by 14. Its bottom is rebuilt from
      // the height mapped at the origin, so the expected size does not depend on how the offset
      // rounds.
      shown.okTemplate = TemplateRect(dialog, 114, 128, 50, 14);
      shown.okTemplate.bottom = shown.okTemplate.top + TemplateRect(dialog, 0, 0, 50, 14).bottom;
      RECT client{};
      GetClientRect(dialog, &client);
      shown.clientHeight = client.bottom;
      // The template's 310 by 147 dialog units as pixels, which is the client height before any
      // shrinking.
      shown.templateHeight = TemplateRect(dialog, 0, 0, 310, 147).bottom;
      // The tick comes after all reads, so the readings reflect the dialog as it first appeared.
      if (tick) session.click(IDC_ERROR_CHECK_BOX);
      session.ok();
    });
    // The script is registered before DoModal, because DoModal blocks until the session presses
    // OK.
    CErrorMessage dialog(nullptr, code, &ProgramTableLookup);
    // Language 0 and a null printer are enough, since ProgramTableLookup ignores both. The icons
    // come from the test program's own module.
    dialog.SetMessageInfo(productKind, 0, nullptr, GetModuleHandleW(nullptr), first, second, offer);
    *result = static_cast<int>(dialog.DoModal());
    *checkState = dialog.CheckBoxState();
    return shown;
  }

  // Shorthand without a tick and with the driver caption. It also checks that the dialog ended
  // with OK.
  Shown Show(int code, const char16_t* first = u"plotter1", const char16_t* second = nullptr, int offer = 1) {
    int result = 0;
    int checkState = 0;
    Shown shown = Show(code, first, second, offer, false, &result, &checkState);
    EXPECT_EQ(result, IDOK) << code;
    return shown;
  }
};

// Captions expected under the driver product kind: the kind's name, a separator, then the row's
// title.
constexpr char16_t kCommunicating[] = u"Jiv FYK - Error communicating with the printer";
constexpr char16_t kLoading[] = u"Jiv FYK - Error loading a component";
constexpr char16_t kAccounting[] = u"Jiv FYK - Error managing the Advanced Accounting";
constexpr char16_t kSaving[] = u"Jiv FYK - Error saving file";
constexpr char16_t kTemplate[] = u"Jiv FYK - Error managing the template";

// Every own code from 1000 to 1023 and each mapped Windows code must show its caption, its
// optional parts and its icon. The hint icon follows the what-to-do part, and the italics follow
// the technical line.
TEST_F(ErrorMessageTest, EveryCodeShowsItsRow) {
  const struct {
    int code;
    const char16_t* caption;
    bool whatToDo;
    bool technical;
    bool checkBox;
    int icon;
  } cases[] = {
      {1000, kCommunicating, true, true, true, 3411},   {1001, kCommunicating, true, true, false, 3411},
      {1002, kCommunicating, true, false, false, 3411}, {1003, kCommunicating, true, false, false, 3411},
      {1004, kCommunicating, true, true, true, 3411},   {1005, kCommunicating, true, false, true, 3411},
      {1006, kLoading, true, true, false, 3411},        {1007, kLoading, true, true, false, 3411},
      {1008, kCommunicating, true, true, true, 3411},   {1009, kCommunicating, true, false, false, 3411},
      {1010, kCommunicating, true, false, false, 3411}, {1011, kCommunicating, true, true, true, 3411},
      {1012, kAccounting, true, true, false, 3411},     {1013, kAccounting, true, false, false, 3411},
      {1014, u"Jiv FYK - Warning", true, false, false, 194},
      {1015, u"Jiv FYK - Error", true, false, true, 3411},
      {1016, kCommunicating, true, false, false, 3411}, {1017, kSaving, true, true, false, 3411},
      {1018, kSaving, true, false, false, 3411},        {1019, kSaving, true, false, false, 3411},
      {1020, kSaving, true, true, false, 3411},         {1021, kTemplate, false, false, false, 3411},
      {1022, kTemplate, false, false, false, 3411},     {1023, kTemplate, true, false, false, 3411},
      // Windows errors, shifted left by 16 bits, through the map.
      {4 << 16, kSaving, true, true, false, 3411},      {8 << 16, kSaving, true, true, false, 3411},
      {5 << 16, kSaving, true, false, false, 3411},     {112 << 16, kSaving, true, true, false, 3411},
      {108 << 16, kSaving, true, false, false, 3411},   {126 << 16, kLoading, true, true, false, 3411},
      {2 << 16, kLoading, true, true, false, 3411},
  };
  // The two signs must differ, otherwise the icon check could not tell the warning row from the
  // others.
  const std::vector<BYTE> errorSign = ProgramIcon(IDI_ERROR_SIGN);
  const std::vector<BYTE> warningSign = ProgramIcon(IDI_WARNING_SIGN);
  ASSERT_FALSE(errorSign.empty());
  ASSERT_NE(errorSign, warningSign);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The default inserts are plotter1 with no second insert, and the box is offered, so each
    // row's own check box appears.
    const Shown shown = Show(c.code);
    EXPECT_EQ(utf8(shown.caption), utf8(c.caption));
    EXPECT_FALSE(shown.message.empty());
    EXPECT_EQ(!shown.whatToDo.empty(), c.whatToDo);
    EXPECT_EQ(shown.hintIcon, c.whatToDo);
    EXPECT_EQ(!shown.technical.empty(), c.technical);
    EXPECT_EQ(shown.technicalItalic, c.technical);
    EXPECT_EQ(utf8(shown.checkBox), c.checkBox ? "Disable automatic update of the printer information" : "");
    EXPECT_EQ(shown.icon, c.icon == IDI_WARNING_SIGN ? warningSign : errorSign);
  }
}

TEST_F(ErrorMessageTest, ConnectionFailureReadsAsItsExample) {
  // A first insert with a dot shows that the host name is inserted exactly as given.
  const Shown shown = Show(1000, u"plotter1.example");
  EXPECT_EQ(utf8(shown.caption), "Jiv FYK - Error communicating with the printer");
  EXPECT_EQ(utf8(shown.message), "Information retrieval from plotter1.example failed.");
  EXPECT_EQ(utf8(shown.whatToDo),
            "Make sure this hostname or IP address is correct.\n"
            "Make sure the network cable is correctly plugged and the network connection is enabled.");
  EXPECT_EQ(utf8(shown.technical), "If the error persists, contact your administrator. There may be a problem with the DNS.");
  EXPECT_TRUE(shown.technicalItalic);
  EXPECT_EQ(utf8(shown.checkBox), "Disable automatic update of the printer information");
}

TEST_F(ErrorMessageTest, TextsTakeTheirInserts) {
  const struct {
    int code;
    const char16_t* first;
    const char16_t* second;
    const char* message;
    const char* whatToDo;
    const char* technical;
  } cases[] = {
      {1004, u"plotter1", nullptr, "plotter1 is not responding.", "Restart the printer.",
       "If the printer is configured in High Security Mode / IpSec, you cannot retrieve information from the printer."},
      {1009, u"plotter1", u"Nimbel Text Plotter", "Printer model mismatch.\nplotter1 is not a Nimbel Text Plotter printer model.",
       "Make sure this hostname or IP address is correct.", ""},
      // Each "%s" takes the next insert; one without an insert stays.
      {1009, u"plotter1", nullptr, "Printer model mismatch.\nplotter1 is not a %s printer model.",
       "Make sure this hostname or IP address is correct.", ""},
      // No first insert: the message keeps its "%s", the technical line fills it with nothing.
      {1004, nullptr, u"ignored", "%s is not responding.", "Restart the printer.",
       "If the printer is configured in High Security Mode / IpSec, you cannot retrieve information from the printer."},
      {126 << 16, nullptr, nullptr, "The driver cannot load one of its dlls.",
       "Restart your workstation.\nIf the error persists, re-install the driver.", "The file  cannot be loaded."},
      {126 << 16, u"C:\\drv\\jivfyklfr.dll", nullptr, "The driver cannot load one of its dlls.",
       "Restart your workstation.\nIf the error persists, re-install the driver.",
       "The file C:\\drv\\jivfyklfr.dll cannot be loaded."},
      {1010, u"plotter1", nullptr, "Error managing the Advanced Accounting",
       "Cannot retrieve the accounting configuration from plotter1.", ""},
      {1021, u"plotter1", nullptr, "This template file is not compatible with this printer model.\nIt cannot be imported.",
       "", ""},
  };
  // Each case checks the message, what-to-do and technical texts; an empty expected string means
  // that part is hidden.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const Shown shown = Show(c.code, c.first, c.second);
    EXPECT_EQ(utf8(shown.message), c.message);
    EXPECT_EQ(utf8(shown.whatToDo), c.whatToDo);
    EXPECT_EQ(utf8(shown.technical), c.technical);
  }
}

// For each code, with and without the box offered, the OK button must rise by exactly the measured
// space, keeping its size and left edge. The client must shrink by the same amount: a 36-pixel
// space moves an OK top of 208 to 172.
TEST_F(ErrorMessageTest, ShrinkingGivesBackExactlyTheMeasuredSpace) {
  for (const int code : {1000, 1001, 1003, 1006, 1014, 1021, 1023}) {
    for (const int offer : {0, 1}) {
      SCOPED_TRACE(std::to_string(code) + " offer " + std::to_string(offer));
      const Shown shown = Show(code, u"plotter1", nullptr, offer);
      // A zero space would let the equalities pass without any shrinking at all.
      EXPECT_GT(shown.space, 0);
      EXPECT_EQ(shown.okButton.top, shown.okTemplate.top - shown.space);
      EXPECT_EQ(shown.okButton.bottom - shown.okButton.top, shown.okTemplate.bottom - shown.okTemplate.top);
      EXPECT_EQ(shown.okButton.left, shown.okTemplate.left);
      EXPECT_EQ(shown.clientHeight, shown.templateHeight - shown.space);
    }
  }
}

// The box shows only when it is offered and the row has one; 1001 has none. The state is 1 only
// when the box was shown and ticked.
TEST_F(ErrorMessageTest, CheckBoxOnlyWhenOfferedAndItsStateOnlyWhenShownAndTicked) {
  const struct {
    int code;
    int offer;
    bool tick;
    bool shown;
    int state;
  } cases[] = {
      {1000, 1, true, true, 1}, {1000, 1, false, true, 0}, {1000, 0, false, false, 0},
      {1005, 1, true, true, 1}, {1001, 1, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " offer " + std::to_string(c.offer));
    int result = 0;
    int state = -1;
    // State starts at -1, so a dialog that never wrote it would fail the comparison.
    const Shown shown = Show(c.code, u"plotter1", nullptr, c.offer, c.tick, &result, &state);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(!shown.checkBox.empty(), c.shown);
    EXPECT_EQ(state, c.state);
  }
}

// The caption begins with the kind's name. The unknown kind 7 leaves the name empty, so only the
// separator and the title remain.
TEST_F(ErrorMessageTest, ProductKindNamesTheCaption) {
  const struct {
    int kind;
    const char* caption;
  } cases[] = {{kProductKindDriver, "Jiv FYK - Warning"},
               {kProductKindSetup, "Setup - Warning"},
               {kProductKindCorbisk, "Corbisk - Warning"},
               {7, " - Warning"}};
  for (const auto& c : cases) {
    int result = 0;
    int state = 0;
    EXPECT_EQ(utf8(Show(1014, u"plotter1", nullptr, 0, false, &result, &state, c.kind).caption), c.caption);
  }
}

TEST_F(ErrorMessageTest, CodeWithoutARowShowsNothing) {
  // Zero, the unmapped Windows code 87, the codes just outside 1000 to 1023, and a large shifted
  // value have no row. DoModal answers IDCANCEL for each, with the state left at 0.
  for (const int code : {0, 87 << 16, 999, 1024, 0x7FFF0000}) {
    SCOPED_TRACE(code);
    CErrorMessage dialog(nullptr, code, &ProgramTableLookup);
    dialog.SetMessageInfo(kProductKindDriver, 0, nullptr, GetModuleHandleW(nullptr), u"plotter1", nullptr, 1);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.CheckBoxState(), 0);
  }
  // An empty error list from the driver confirms that no dialog came up for these codes.
  EXPECT_TRUE(driver().errors().empty()) << "no dialog was shown to be answered";
}

// FindErrorDefinition answers 1 with the row filled, or 0 when there is none. Windows code 5 maps
// to row 1018, and the check box id is filled only when the last argument asks for it.
TEST_F(ErrorMessageTest, TableFindsRowsAndOffersTheBoxOnlyWhenAsked) {
  ErrorDefinition row;
  ASSERT_EQ(FindErrorDefinition(5 << 16, &row, 1), 1);
  EXPECT_EQ(row.code, 1018);
  ASSERT_EQ(FindErrorDefinition(1000, &row, 0), 1);
  EXPECT_EQ(row.checkBoxId, 0);
  ASSERT_EQ(FindErrorDefinition(1000, &row, 1), 1);
  EXPECT_EQ(row.checkBoxId, 10205);
  EXPECT_EQ(FindErrorDefinition(87 << 16, &row, 1), 0);
  EXPECT_EQ(FindErrorDefinition(1000 << 16, &row, 1), 0) << "a shifted own code is not a Windows error of the map";
}

}  // namespace
