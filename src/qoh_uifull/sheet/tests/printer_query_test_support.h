#pragma once
// What the tests of the Basic page's queries, tree and workflow share: a printer of the driver with a copy of
// jivfykmui.dll and the scripted backchannel stand-ins beside it, a sheet context over a zeroed DEVMODE and a
// hand-filled description, the page's template as a dialog of its own, and the tree read back as text lines.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/seams.h"
#include "entry/tests/printer_connection_test_support.h"
#include "settings/description_lists.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/basic_page_ids.h"
#include "sheet/printer_query_state.h"
#include "sheet/property_sheet_context.h"
#include "sheet/query_splash.h"
#include "sheet/splash_wnd.h"
#include "ui/afxcmn.h"
#include "ui/commctrl_views.h"
#include "ui/modal_driver.h"

namespace query_test {

inline constexpr char16_t kHost[] = u"10.0.0.7";
inline constexpr char16_t kUser[] = u"alice";

// How the printer lets itself be asked: printer data "DF5A4", "BC7E9" (permission, lock), the user's own
// "BC7E9", the configured feeds.
struct QuerySetting {
  std::u16string host = kHost;
  std::int32_t permission = 1;
  std::int32_t lock = 0;
  std::int32_t userSwitchedOff = 0;
  FeedConfig feeds{2, 1, 0, 3};
};

class QueryPageTest : public connection_test::ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    if (IsSkipped()) return;
    winplat::ui::ModalDriver::instance().reset();
    winplat::seams::set_user_name(kUser);
    ASSERT_NO_FATAL_FAILURE(Prepare(definition_, withComponent_, withAccounting_));
    std::memset(description_.get(), 0, sizeof *description_);
    description_->BackChAv = 1;
    devMode_->TicketAv = 1;
    devMode_->UnitsMM = 1;
    context_.devMode = devMode_.get();
    context_.printer = printer_;
    context_.description = description_.get();
    context_.moduleInstance = AfxGetResourceHandle();
    // The program as the language module: without GetString, the texts come from its English table.
    context_.languageModule = GetModuleHandleW(nullptr);
    context_.result = &result_;
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"sheet", WS_POPUP | WS_VISIBLE, 100, 80, 700, 500,
                                 nullptr, nullptr));
  }

  void TearDown() override {
    DismissQuerySplash();
    CSplashWnd::EnableSplashScreen(false);
    if (parent_.GetSafeHwnd() != nullptr) parent_.DestroyWindow();
    FreeDescriptionLists(*description_);
    winplat::ui::ModalDriver::instance().reset();
    ConnectionTest::TearDown();
  }

  void Configure(const QuerySetting& setting) {
    CRegistryOperations store(printer_);
    if (!setting.host.empty()) {
      ASSERT_EQ(store.StorePrinterHost(setting.host.c_str(), 1), 0);
    }
    ASSERT_EQ(store.WriteUpdatePolicy(setting.permission, setting.lock), ERROR_SUCCESS);
    store.StoreUserUpdatePolicy(setting.userSwitchedOff);
    ASSERT_EQ(store.StoreFeedersOptions(&setting.feeds), ERROR_SUCCESS);
  }

  // The tree of the dialog as lines "text|image", children indented by two blanks and expanded items marked "+".
  static std::vector<std::string> TreeLines(CWnd& page) {
    std::vector<std::string> lines;
    HWND tree = page.GetDlgItem(IDC_BASIC_TREE)->GetSafeHwnd();
    AddLines(tree, nullptr, "", lines);
    return lines;
  }

  static HTREEITEM RootItem(CWnd& page, int index) {
    HWND tree = page.GetDlgItem(IDC_BASIC_TREE)->GetSafeHwnd();
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (int i = 0; i < index && item != nullptr; ++i) {
      item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    }
    return item;
  }

  std::vector<ErrorDialogRequest>& Errors() { return dialogs_.errors; }

  connection_test::Definition definition_;
  bool withComponent_ = true;
  bool withAccounting_ = true;
  connection_test::ConnectionDialogs dialogs_;
  std::unique_ptr<DriverDevMode> devMode_ = devmode_test::ZeroedDevMode();
  std::unique_ptr<PrinterDescription> description_ = std::make_unique<PrinterDescription>();
  std::int32_t result_ = 2;
  PropertySheetContext context_;
  CWnd parent_;

 private:
  static void AddLines(HWND tree, HTREEITEM parent, const std::string& indent, std::vector<std::string>& lines) {
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, parent ? TVGN_CHILD : TVGN_ROOT, reinterpret_cast<LPARAM>(parent)));
    for (; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
      WCHAR text[260] = {};
      TVITEMW record{};
      record.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_STATE;
      record.hItem = item;
      record.stateMask = TVIS_EXPANDED;
      record.pszText = text;
      record.cchTextMax = 260;
      SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
      const bool expanded = (record.state & TVIS_EXPANDED) != 0;
      lines.push_back(indent + (expanded ? "+" : "") + winplat::to_utf8(text) + "|" + std::to_string(record.iImage));
      AddLines(tree, item, indent + "  ", lines);
    }
  }
};

}  // namespace query_test
