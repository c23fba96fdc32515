// Context help through the HTML Help control, which records every topic it is asked to show: a page's
// topic, the topic of a control asked about by WM_CONTEXTMENU or WM_HELP, and silence where nothing fits.

#include "entry/help_control.h"
#include "entry/help_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/files.h"
#include "entry_test_support.h"
#include "testing/machine_root_fixture.h"
#include "ui/modal_driver.h"

namespace {

// Each expected topic is this path followed by "::/JVFYK_LA-<topic>.htm".
constexpr char16_t kHelpFile[] = u"C:\\drv\\3\\plotter_de.chm";
constexpr int kTopicRows = 4;  // the fifth row lies beyond the count the dialog passes
// A lookup uses the first row for a control, so control 11 shows M022796 and not M999999. Control
// 14's empty topic shows nothing, and control 13's row lies beyond kTopicRows.
constexpr ControlHelpRow kTopics[] = {
    {11, u"M022796"},
    {12, {u'M', u'1', u'2', u'3', u'4', u'5', u'6', u'7'}},  // all eight characters, no terminating zero
    {11, u"M999999"},                                        // a later row of the same control
    {14, u""},
    {13, u"M000013"},
};

// A dialog with four controls, 11 to 14.
std::vector<std::uint8_t> HelpDialogTemplate() {
  // Builds the dialog template in memory: the DLGTEMPLATE header, three empty words, then four
  // item templates.
  std::vector<std::uint8_t> bytes;
  auto put = [&bytes](const void* data, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  };
  auto word = [&put](WORD value) { put(&value, sizeof value); };
  // The fields are style, extended style, four items, position 0,0 and a size of 120 by 80 dialog
  // units.
  const DLGTEMPLATE head{WS_POPUP, 0, 4, 0, 0, 120, 80};
  put(&head, sizeof head);
  for (int i = 0; i < 3; ++i) word(0);  // no menu, the dialog class, no title
  for (WORD id = 11; id <= 14; ++id) {
    while (bytes.size() % 4) bytes.push_back(0);
    const DWORD style = WS_CHILD | WS_VISIBLE;
    const DWORD exStyle = 0;
    put(&style, 4);
    put(&exStyle, 4);
    // Each control has x 5, width 60 and height 12, with y stepping by 15: 5, 20, 35 and 50.
    for (short value : {short{5}, static_cast<short>(5 + (id - 11) * 15), short{60}, short{12}}) put(&value, 2);
    word(id);
    // The 0xFFFF marks the next word as a class ordinal rather than a class name.
    word(0xFFFF);
    word(0x0082);  // a static control
    word(0);       // no text
    word(0);       // no creation data
  }
  return bytes;
}

// The procedure answers TRUE only for WM_INITDIALOG, so the dialog manager handles every other
// message itself.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class HelpDisplayTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    // ModalDriver is a process-wide instance, so its recorded calls are cleared at both ends of
    // every test.
    Driver().reset();
    // Help goes through hhctrl.ocx in the machine root's system32, and
    // WithoutTheHelpControlNothingIsShown deletes it again.
    entry_test::CopyTo(entry_test::Built("hhctrl.ocx"), u"C:\\windows\\system32\\hhctrl.ocx");
    bytes_ = HelpDialogTemplate();
    dialog_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr,
                                         PlainDialogProc, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
    ReleaseHelpControl();
    Driver().reset();
  }
  static winplat::ui::ModalDriver& Driver() { return winplat::ui::ModalDriver::instance(); }

  CWnd* Dialog() const { return CWnd::FromHandle(dialog_); }
  CWnd* Item(int id) const { return CWnd::FromHandle(GetDlgItem(dialog_, id)); }
  // Builds a HELPINFO as WM_HELP would pass it, carrying the control's id and window handle.
  HELPINFO HelpInfo(int type, int id) const {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = type;
    info.iCtrlId = id;
    info.hItemHandle = GetDlgItem(dialog_, id);
    return info;
  }

  // Every recorded call must be an HtmlHelpW with command 0, HH_DISPLAY_TOPIC, and only its file
  // argument, which carries the topic, is compared.
  std::vector<std::u16string> TopicsShown() const {
    std::vector<std::u16string> files;
    for (const auto& call : Driver().shell_calls()) {
      EXPECT_EQ(call.call, "HtmlHelpW");
      EXPECT_EQ(call.operation, u"0") << "HH_DISPLAY_TOPIC";
      files.push_back(call.file);
    }
    return files;
  }

  std::vector<std::uint8_t> bytes_;
  HWND dialog_ = nullptr;
};

TEST_F(HelpDisplayTest, TopicsOfPagesAndControls) {
  const std::u16string help = kHelpFile;
  // A control's topic carries ">second" as the window name, while a page topic has none. A null
  // owner, table or control, or a null or empty help file, shows nothing.
  const struct {
    const char* what;
    std::function<void()> ask;
    std::u16string shown;  // empty: nothing
  } cases[] = {
      {"the page's topic", [&] { ShowHelpTopic(dialog_, u"M026237", kHelpFile); }, help + u"::/JVFYK_LA-M026237.htm"},
      {"the page's topic without an owner", [&] { ShowHelpTopic(nullptr, u"M026237", kHelpFile); }, u""},
      {"the page's topic without a help file", [&] { ShowHelpTopic(dialog_, u"M026237", nullptr); }, u""},
      {"the page's topic with an empty help file", [&] { ShowHelpTopic(dialog_, u"M026237", u""); }, u""},
      {"context menu on a control",
       [&] { ShowContextMenuHelp(Dialog(), Item(11), kTopics, kTopicRows, kHelpFile); },
       help + u"::/JVFYK_LA-M022796.htm>second"},
      {"context menu on a control with an 8-character topic",
       [&] { ShowContextMenuHelp(Dialog(), Item(12), kTopics, kTopicRows, kHelpFile); },
       help + u"::/JVFYK_LA-M1234567.htm>second"},
      {"context menu on a control without a row",
       [&] { ShowContextMenuHelp(Dialog(), Item(13), kTopics, kTopicRows, kHelpFile); }, u""},
      {"context menu on a control with an empty topic",
       [&] { ShowContextMenuHelp(Dialog(), Item(14), kTopics, kTopicRows, kHelpFile); }, u""},
      {"context menu without a dialog",
       [&] { ShowContextMenuHelp(nullptr, Item(11), kTopics, kTopicRows, kHelpFile); }, u""},
      {"context menu without a window",
       [&] { ShowContextMenuHelp(Dialog(), nullptr, kTopics, kTopicRows, kHelpFile); }, u""},
      {"context menu without a table",
       [&] { ShowContextMenuHelp(Dialog(), Item(11), nullptr, kTopicRows, kHelpFile); }, u""},
      {"context menu without a help file",
       [&] { ShowContextMenuHelp(Dialog(), Item(11), kTopics, kTopicRows, nullptr); }, u""},
      {"F1 on a control",
       [&] {
         const HELPINFO info = HelpInfo(HELPINFO_WINDOW, 12);
         ShowHelpInfoHelp(&info, kTopics, kTopicRows, kHelpFile);
       },
       help + u"::/JVFYK_LA-M1234567.htm>second"},
      {"F1 on a menu item",
       [&] {
         const HELPINFO info = HelpInfo(HELPINFO_MENUITEM, 11);
         ShowHelpInfoHelp(&info, kTopics, kTopicRows, kHelpFile);
       },
       u""},
      {"F1 on a control without a row",
       [&] {
         const HELPINFO info = HelpInfo(HELPINFO_WINDOW, 13);
         ShowHelpInfoHelp(&info, kTopics, kTopicRows, kHelpFile);
       },
       u""},
      {"F1 without a help file",
       [&] {
         const HELPINFO info = HelpInfo(HELPINFO_WINDOW, 11);
         ShowHelpInfoHelp(&info, kTopics, kTopicRows, u"");
       },
       u""},
      {"F1 without a HELPINFO", [&] { ShowHelpInfoHelp(nullptr, kTopics, kTopicRows, kHelpFile); }, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the calls here means each case sees only its own.
    Driver().reset();
    c.ask();
    // An empty expected string means no call at all, not a call with an empty file.
    const std::vector<std::u16string> expected =
        c.shown.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.shown};
    EXPECT_EQ(TopicsShown(), expected);
  }
}

TEST_F(HelpDisplayTest, WithoutTheHelpControlNothingIsShown) {
  // Once the help control is gone, both kinds of request record no call.
  ASSERT_TRUE(DeleteFileW(u"C:\\windows\\system32\\hhctrl.ocx"));
  ShowHelpTopic(dialog_, u"M026237", kHelpFile);
  ShowContextMenuHelp(Dialog(), Item(11), kTopics, kTopicRows, kHelpFile);
  EXPECT_TRUE(Driver().shell_calls().empty());
}

}  // namespace
