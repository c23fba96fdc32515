#pragma once
// The uninstall window's tests: a removal session on the setup machine, with the drivers of "Jiv TW 2100" and
// "Jiv CW 3600" for both architectures and two printers ("Hall", "Plotter") on the TW 2100, all installed
// through the real setup services. The test plays the session's thread; a script bound to template 283 plays
// the user, who tells the pages apart by their titles.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/sync.h"
#include "context_test_support.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "ui/modal_driver.h"
#include "ui/recording_dc.h"
#include "uninstall_window/uninstall_window_ids.h"
#include "wizard/wizard_link.h"

namespace uninstall_test {

using winplat::ui::DialogSession;

inline constexpr char kTitlePrinters[] = "The printers below are installed on your system.";
inline constexpr char kTitleDrivers[] =
    "The driver models below are not associated with a local printer and can be removed.";
inline constexpr char kTitleConfirmation[] =
    "It is highly recommended to stop the drivers' activity and close all the Windows applications before "
    "proceeding.";
inline constexpr char kTitleProgress[] = "The wizard is now removing the components below.";
inline constexpr char kTitleCancelled[] = "The Un-installation Wizard has been canceled.";
inline constexpr char kTitleCompleted[] = "The Un-installation Wizard completed successfully.";
inline constexpr char kTitleIncomplete[] = "The un-installation tasks are not complete.";

inline std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

// The texts the window paints at a left edge: its title box's title at x 164, its body lines at x 132.
inline std::vector<std::string> PaintedTexts(const DialogSession& s, LONG left) {
  winplat::ui::clear_drawn_calls();
  SendMessageW(s.handle(), WM_PAINT, 0, 0);
  std::vector<std::string> texts;
  for (const winplat::ui::DrawCall& call : winplat::ui::drawn_calls()) {
    if (call.window == s.handle() && call.operation == "DrawText" && call.rect.left == left) {
      texts.push_back(Utf8(call.text));
    }
  }
  return texts;
}

inline std::string Title(const DialogSession& s) {
  const std::vector<std::string> titles = PaintedTexts(s, 164);
  return titles.empty() ? std::string() : titles.front();
}

inline std::vector<std::string> BodyLines(const DialogSession& s) { return PaintedTexts(s, 132); }

inline void Await(DialogSession& s, const std::string& title) {
  s.wait_until([&] { return Title(s) == title; }, "the page \"" + title + "\"");
}

// A button as the user sees it: "-" hidden, its caption, in brackets when it is disabled.
inline std::string ButtonLook(const DialogSession& s, int id) {
  if (!s.visible(id)) return "-";
  const std::string caption = Utf8(s.text(id));
  return s.enabled(id) ? caption : "[" + caption + "]";
}

struct PageLook {
  std::string title;
  std::string back;
  std::string next;
  std::string cancel;
  bool choiceList = false;  // list 1023 with All and None
  bool confirmation = false;
  bool progress = false;
  bool operator==(const PageLook&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PageLook& look) {
  return out << "{" << look.title << " | " << look.back << " | " << look.next << " | " << look.cancel << " | list "
             << look.choiceList << " confirmation " << look.confirmation << " progress " << look.progress << "}";
}

inline PageLook Look(const DialogSession& s) {
  const bool list = s.visible(IDC_UNSETUP_LIST);
  EXPECT_EQ(s.visible(IDC_UNSETUP_ALL), list);
  EXPECT_EQ(s.visible(IDC_UNSETUP_NONE), list);
  return {
      Title(s), ButtonLook(s, IDC_UNSETUP_BACK),     ButtonLook(s, IDC_UNSETUP_NEXT), ButtonLook(s, IDC_UNSETUP_CANCEL),
      list,     s.visible(IDC_UNSETUP_CONFIRMATION), s.visible(IDC_UNSETUP_PROGRESS)};
}

inline std::u16string CellText(HWND list, int row, int column) {
  char16_t buffer[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// The rows of list 1023: "[x] " ticked or "[ ] ", then the texts of columns 1 and (on the printers page) 2.
inline std::vector<std::string> ChoiceRows(const DialogSession& s) {
  const HWND list = s.item(IDC_UNSETUP_LIST);
  std::vector<std::string> rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::string text = ListView_GetCheckState(list, static_cast<UINT>(row)) == TRUE ? "[x] " : "[ ] ";
    text += Utf8(CellText(list, row, 1));
    const std::u16string model = CellText(list, row, 2);
    if (!model.empty()) text += " | " + Utf8(model);
    rows.push_back(text);
  }
  return rows;
}

// A user's click on the tick box of a row of list 1023.
inline void TickRow(DialogSession& s, int row) {
  const HWND list = s.item(IDC_UNSETUP_LIST);
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)));
  POINT point{bounds.left + 8, (bounds.top + bounds.bottom) / 2};
  ClientToScreen(list, &point);
  ScreenToClient(s.handle(), &point);
  s.press_mouse(point);
}

inline std::vector<std::string> ListBoxLines(const DialogSession& s, int id) {
  const HWND box = s.item(id);
  std::vector<std::string> lines;
  const int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
  for (int line = 0; line < count; ++line) {
    char16_t buffer[256] = {};
    SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    lines.push_back(Utf8(buffer));
  }
  return lines;
}

// A control's rectangle in the dialog's client coordinates.
inline RECT ControlRect(const DialogSession& s, int id) {
  RECT rect{};
  GetWindowRect(s.item(id), &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& corner : corners) ScreenToClient(s.handle(), &corner);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

class UninstallWindowTest : public context_test::ContextTest {
 protected:
  void SetUp() override {
    driver().reset();
    context_ = MakeAnalysedContext(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
    using context_test::kx64;
    using context_test::kx86;
    using velnor_test::kCw3600;
    using velnor_test::kTw2100;
    InstallDriver(context_->m_pCurrentPackagex64->m_strSourceInfPath, kTw2100, kx64);
    InstallDriver(context_->m_pCurrentPackagex64->m_strSourceInfPath, kCw3600, kx64);
    InstallDriver(context_->m_pCurrentPackagex86->m_strSourceInfPath, kTw2100, kx86);
    InstallDriver(context_->m_pCurrentPackagex86->m_strSourceInfPath, kCw3600, kx86);
    AddPrinter(u"Plotter", velnor_test::kTw2100Name);
    AddPrinter(u"Hall", velnor_test::kTw2100Name);
    context_->m_eSetupMode = context_test::kRemoval;
    context_->m_nLanguage = 4;
    ASSERT_TRUE(context_->AcquireInstalledDrivers());
    ASSERT_TRUE(context_->AcquireInstalledPrinters());
    link_.m_pContext = context_.get();
  }

  void TearDown() override {
    StopWizardThread(link_);
    CloseWizardHandles(link_);
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
    EXPECT_EQ(driver().scripts_left(), 0u) << "scripts queued but never used";
    driver().reset();
    context_.reset();
  }

  static winplat::ui::ModalDriver& driver() { return winplat::ui::ModalDriver::instance(); }

  void ExpectUser(winplat::ui::DialogScript script) {
    driver().expect_dialog({.template_id = IDD_UNSETUP_VIEWS}, std::move(script));
  }

  // What the printer-list and driver-list steps keep of an answer: copies of the ticked entries.
  void TakePrinterChoice() {
    ASSERT_NE(link_.m_answers.m_pPrintersToRemove, nullptr);
    delete context_->m_pPrintersToRemove;
    context_->m_pPrintersToRemove = new CPrinterRecordList(*link_.m_answers.m_pPrintersToRemove);
  }
  void TakeDriverChoice() {
    ASSERT_NE(link_.m_answers.m_pDriversToRemove, nullptr);
    delete context_->m_pDriversToRemove;
    context_->m_pDriversToRemove = new CDriverRecordList(*link_.m_answers.m_pDriversToRemove);
  }

  CPrinterRecord* InstalledPrinter(std::u16string_view name) {
    return context_->m_pInstalledPrinters->FindIf([&](const CPrinterRecord& p) { return p.m_strPrinterName == name; });
  }
  CDriverRecord* OrphanDriver(CDriverRecordList* drivers) {
    return drivers->FindIf([](const CDriverRecord& d) { return !d.m_bInUse && d.m_pModel; });
  }

  // The session's thread waits for something the user's script does without a message (bounded).
  static void WaitFor(const std::atomic<bool>& flag) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!flag.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(flag.load()) << "the user's script never got there";
  }

  std::unique_ptr<CSetupContext> context_;
  CWizardLink link_;
};

}  // namespace uninstall_test
