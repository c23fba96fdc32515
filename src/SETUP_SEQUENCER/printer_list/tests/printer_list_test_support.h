#pragma once
// The printer list's tests: a window of the tests' own on the screen at (100, 50), 500 x 428, that holds a
// CListCtrlEx at the install window's place (120, 140)-(495, 330) with the install window's styles, its
// panel (English texts, a context with discovered printers and models) and its image list, answers the
// list's custom drawing with DrawDiscoveredListItem and records the wizard commands it is sent.

#include <memory>
#include <string>
#include <vector>

#include "base/modules.h"
#include "context/setup_context.h"
#include "panel/wizard_panel.h"
#include "printer_list/list_ctrl_ex.h"
#include "printer_list/printer_list_ids.h"
#include "records/connected_printer.h"
#include "records/model.h"
#include "ui/tests/ui_test_support.h"
#include "wizard/wizard_link.h"

namespace velnor_test {

inline constexpr int kListId = 1023;
inline constexpr POINT kHostCorner{100, 50};
inline constexpr RECT kListPlacement{120, 140, 495, 330};
// Report geometry of the kit: a 20-pixel header, then rows of 16 pixels.
inline constexpr int kHeaderHeight = 20;
inline constexpr int kRowHeight = 16;

struct DiscoveredEntry {
  std::int32_t modelId;
  std::u16string host;
  std::u16string address;
};

class CListHost : public CWnd {
 public:
  CListHost() = default;
  ~CListHost() {
    if (m_hWnd) DestroyWindow();
  }

  // The window, the list with its three columns (37, 160, 160) and the owner's state lent to the list.
  bool Make(CSetupContext* context) {
    m_panel.m_pContext = context;
    m_panel.m_translator.SelectLanguage(4, GetModuleHandleW(nullptr));
    if (!CreateEx(0, AfxRegisterWndClass(0), u"List host", WS_POPUP | WS_VISIBLE, kHostCorner.x, kHostCorner.y, 500,
                  428, nullptr, nullptr)) {
      return false;
    }
    const RECT& at = kListPlacement;
    if (!m_list.CreateEx(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                         at.left, at.top, at.right - at.left, at.bottom - at.top, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)))) {
      return false;
    }
    m_list.SetExtendedStyle(LVS_EX_INFOTIP | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                            LVS_EX_GRIDLINES);
    m_list.EnableToolTips(TRUE);
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1);
    m_images.Add(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PRINTER)));
    m_images.Add(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PRINTER_COLOUR)));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetOwnerState(&m_images, &m_ptMouse, &m_panel);
    m_list.SetSavedSelectionSlot(&m_nSavedSelection);
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, 37);
    m_list.InsertColumn(1, u"Model", LVCFMT_LEFT, 160);
    m_list.InsertColumn(2, u"Hostname/IP Address", LVCFMT_LEFT, 160);
    return true;
  }

  // A row: empty first column, `name` and `second` in columns 1 and 2, `data` as item data.
  int AddRow(const std::u16string& name, const std::u16string& second, DWORD_PTR data, int image = 0) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), u"", image);
    m_list.SetItemText(row, 1, name.c_str());
    m_list.SetItemText(row, 2, second.c_str());
    m_list.SetItemData(row, data);
    return row;
  }

  CListCtrlEx m_list;
  CImageList m_images;
  CPoint m_ptMouse;
  CWizardPanel m_panel;
  std::int32_t m_nSavedSelection = -1;
  std::vector<std::pair<WPARAM, LPARAM>> m_commands;  // WM_WIZARD_COMMAND heard
  int m_nItemChanges = 0;                              // LVN_ITEMCHANGED heard

 protected:
  BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override {
    const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
    if (header.hwndFrom == m_list.m_hWnd && header.code == NM_CUSTOMDRAW) {
      m_list.DrawDiscoveredListItem(reinterpret_cast<NMLVCUSTOMDRAW*>(lparam), result, 2);
      return TRUE;
    }
    if (header.hwndFrom == m_list.m_hWnd && header.code == LVN_ITEMCHANGED) ++m_nItemChanges;
    return CWnd::OnNotify(wparam, lparam, result);
  }
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_WIZARD_COMMAND) {
      m_commands.emplace_back(wparam, lparam);
      return 0;
    }
    return CWnd::WindowProc(message, wparam, lparam);
  }
};

// A context without services (none are needed here) whose discovered printers and local models the test sets.
class PrinterListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    context_ = std::make_unique<CSetupContext>(u"C:\\nowhere", nullptr, nullptr, 1);
    context_->m_pLocalModelList = &models_;
    context_->m_pDiscoveredPrinters = new CConnectedPrinterList;
    models_.Append(CModel(u"Jiv TW 2100", 1));
    models_.Append(CModel(u"Jiv CW 3600", 3));
    models_.Append(CModel(u"Jiv XW 9000", 20));
    ASSERT_TRUE(host_.Make(context_.get()));
  }
  void TearDown() override {
    host_.DestroyWindow();
    context_->m_pLocalModelList = nullptr;
    context_.reset();
    UiTest::TearDown();
  }

  // Adds discovered printers to the context and one row per printer (item data = its index).
  void Discover(const std::vector<DiscoveredEntry>& entries) {
    for (const DiscoveredEntry& entry : entries) {
      CConnectedPrinter printer;
      printer.m_nModelId = entry.modelId;
      printer.m_strAddress = entry.host;
      printer.m_strIpAddress = entry.address;
      const auto index = static_cast<DWORD_PTR>(context_->m_pDiscoveredPrinters->GetCount());
      context_->m_pDiscoveredPrinters->Append(printer);
      host_.AddRow(u"model " + std::u16string(1, static_cast<char16_t>(u'A' + index)), entry.host, index);
    }
  }

  // A point in the middle of a row, in the list's client coordinates.
  static POINT RowPoint(int row) { return {60, kHeaderHeight + row * kRowHeight + kRowHeight / 2}; }

  winplat::ui::DialogSession Session() const { return winplat::ui::DialogSession(host_.m_hWnd); }

  CModelList models_;
  std::unique_ptr<CSetupContext> context_;
  CListHost host_;
};

}  // namespace velnor_test
