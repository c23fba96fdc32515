#pragma once
// What the tests of the whole document property sheet share: the call as the printer-interface DLL makes it
// (inside the caller's lock, over a whole DEVMODE of the colour model's printer), a look at the lock from
// another thread, and a stored description with chosen fields changed, which the sheet reads in place of
// the parsed one.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/memory.h"
#include "dialog_test_support.h"
#include "entry/devmode_exports.h"
#include "entry/dialog_requests.h"
#include "entry/printer_helpers.h"
#include "sheet/cut_size_page_ids.h"
#include "sheet/show_real_preferencies.h"
#include "testing/test_printers.h"
#include "ui/afxdlgs.h"
#include "ui/commctrl.h"
#include "ui/modal_driver.h"

namespace sheet_test {

inline constexpr char16_t kCaption[] = u"Plotter document settings";

// The titles of the sheet's tabs, in tab order.
inline std::vector<std::u16string> TabTitles(winplat::ui::DialogSession& sheet) {
  const HWND tab = sheet.item(IDC_PROPSHEET_TAB);
  std::vector<std::u16string> titles;
  const auto count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[100] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 100;
    SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    titles.emplace_back(text);
  }
  return titles;
}

// A second page (any template of the module serves), so that the Basic page can be left and shown again.
class SecondPage : public CPropertyPage {
 public:
  SecondPage() : CPropertyPage(IDD_CUT_SIZE) {}
};

// Runs `page` first in a sheet of its own with a second page after it; the script plays the user and closes
// the sheet.
inline INT_PTR RunBesideSecondPage(CPropertyPage& page, const char16_t* caption,
                                   const std::function<void(winplat::ui::DialogSession& sheet,
                                                            winplat::ui::DialogSession& page)>& script) {
  SecondPage second;
  CPropertySheet sheet(caption);
  sheet.m_psh.dwFlags |= PSH_HASHELP;
  sheet.AddPage(&page);
  sheet.AddPage(&second);
  winplat::ui::ModalDriver::instance().expect_dialog([&](winplat::ui::DialogSession& session) {
    winplat::ui::DialogSession current = session.current_page();
    script(session, current);
  });
  return sheet.DoModal();
}

// The sheet's neighbours as a test wants them: a second page when asked for one, which also gives the test
// the sheet's description, and a custom sizes dialog that runs the test's change and answers as told.
class SheetDialogs : public DialogRequests {
 public:
  std::unique_ptr<CPropertyPage> CreateFinishingPage(const FinishingPageRequest& request) {
    description = request.description;
    if (!answerPage) return nullptr;
    return std::make_unique<SecondPage>();
  }
  CustomPaperSizesAnswer ShowCustomPaperSizes(HWND, PropertySheetContext*) {
    ++customSizesShown;
    if (changeCustomSizes) changeCustomSizes();
    return {IDOK, reportCustomSizesChanged};
  }
  bool answerPage = false;
  PrinterDescription* description = nullptr;
  std::function<void()> changeCustomSizes;
  bool reportCustomSizesChanged = false;
  int customSizesShown = 0;
};

class SheetTest : public dialog_test::OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    // The driver's own defaults, a whole DEVMODE as the printer-interface DLL passes it; a printer on the
    // network, so that nothing is printed to a file.
    ASSERT_EQ(GetDefaultDevMode(printer_, &devMode_->dmPublic), 1);
    ASSERT_NO_FATAL_FAILURE(SetPort(u"plotter1:9100", PRINTER_ATTRIBUTE_QUEUED));
    devMode_->UnitsMM = 1;
    devMode_->ShowConflicts = 0;
    InitializeCriticalSection(&lock_);
  }
  void TearDown() override {
    DeleteCriticalSection(&lock_);
    OptionDialogTest::TearDown();
  }

  // The call as the printer-interface DLL makes it: inside the caller's lock.
  int Show(DWORD mode, winplat::ui::DialogScript script) { return ShowOn(printer_, mode, std::move(script)); }
  int ShowOn(HANDLE printer, DWORD mode, winplat::ui::DialogScript script) {
    driver().expect_dialog(std::move(script));
    EnterCriticalSection(&lock_);
    return ShowRealPreferencies(printer, &devMode_->dmPublic, kCaption, &lock_, mode);
  }

  void SetPort(std::u16string port, DWORD attributes) {
    ASSERT_TRUE(winplat::testing::add_test_port(port)) << GetLastError();
    PRINTER_INFO_2W* info = nullptr;
    ASSERT_EQ(GetPrinterInfo2(printer_, &info), 1);
    info->pPortName = port.data();
    info->Attributes = attributes;
    info->pDevMode = nullptr;
    info->pSecurityDescriptor = nullptr;
    ASSERT_TRUE(SetPrinterW(printer_, 2, reinterpret_cast<LPBYTE>(info), 0)) << GetLastError();
    LocalFree(info);
  }

  // Whether another thread finds the caller's lock free now.
  bool LockFreeForOthers() {
    std::atomic<bool> free{false};
    std::thread other([&] {
      if (TryEnterCriticalSection(&lock_)) {
        free = true;
        LeaveCriticalSection(&lock_);
      }
    });
    other.join();
    return free;
  }

  // The stored description with some 32-bit fields changed (in order).
  void StoreDescriptionWith(const std::vector<std::pair<std::size_t, std::int32_t>>& fields) {
    StoreDescriptionWith(printer_, fields);
  }
  static void StoreDescriptionWith(HANDLE printer, const std::vector<std::pair<std::size_t, std::int32_t>>& fields) {
    CRegistryOperations store(printer);
    store.StoreDescription(0, nullptr);
    std::vector<BYTE> image(sizeof(PrinterDescription));
    DWORD type = 0;
    DWORD needed = 0;
    ASSERT_EQ(GetPrinterDataW(printer, const_cast<LPWSTR>(u"4650F"), &type, image.data(),
                              static_cast<DWORD>(image.size()), &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    for (const auto& [offset, value] : fields) std::memcpy(image.data() + offset, &value, sizeof value);
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"4650F"), REG_BINARY, image.data(),
                              static_cast<DWORD>(image.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  CRITICAL_SECTION lock_{};
};

// The sheet with its Basic page in front, the test's neighbours installed.
class BasicPageSheetTest : public SheetTest {
 protected:
  using Script = std::function<void(winplat::ui::DialogSession& sheet, winplat::ui::DialogSession& page)>;

  void SetUp() override {
    SheetTest::SetUp();
    previous_ = InstallDialogs(&dialogs_);
  }
  void TearDown() override {
    InstallDialogs(previous_);
    SheetTest::TearDown();
  }

  // A second tab after the Basic page: the finishing page, kept by a description with a folder.
  void WithSecondPage() {
    dialogs_.answerPage = true;
    StoreDescriptionWith({{offsetof(PrinterDescription, FinisherAlwaysPresentBit0), 1}});
  }

  // Shows the sheet and plays the user on the Basic page; the script closes the sheet itself.
  int ShowBasic(DWORD mode, const Script& script) {
    return Show(mode, [&](winplat::ui::DialogSession& sheet) {
      winplat::ui::DialogSession page = sheet.current_page();
      script(sheet, page);
    });
  }

  static std::vector<std::u16string> Items(winplat::ui::DialogSession& page, int control) {
    return dialog_test::ComboItems(page, control);
  }

  // The last message box's text and caption.
  std::pair<std::u16string, std::u16string> LastMessage() {
    const auto boxes = driver().message_boxes();
    if (boxes.empty()) return {};
    return {boxes.back().text, boxes.back().caption};
  }

  static std::u16string Text(UINT id) { return dialog_test::TextOf(id); }

  SheetDialogs dialogs_;
  DialogRequests* previous_ = nullptr;
};

}  // namespace sheet_test
