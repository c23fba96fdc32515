// Property sheets through PropertySheetW with plain page procedures, and dialogs from in-memory templates.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/commctrl.h"
#include "ui_test_support.h"

namespace {

std::vector<std::string> sheet_heard;
int refusals_left = 0;

INT_PTR CALLBACK page_proc(HWND page, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lparam);
    sheet_heard.push_back("init " + std::to_string(record->lParam));
    SetWindowLongPtrW(page, DWLP_USER, record->lParam);
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  const LONG_PTR which = GetWindowLongPtrW(page, DWLP_USER);
  if (header->code == PSN_APPLY) {
    const bool refuse = which == 2 && refusals_left-- > 0;
    sheet_heard.push_back("apply " + std::to_string(which) + (refuse ? " refused" : ""));
    SetWindowLongPtrW(page, DWLP_MSGRESULT, refuse ? PSNRET_INVALID : PSNRET_NOERROR);
    return TRUE;
  }
  if (header->code == PSN_SETACTIVE) sheet_heard.push_back("active " + std::to_string(which));
  return FALSE;
}

class Win32SheetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sheet_heard.clear();
    refusals_left = 1;
  }
};

TEST_F(Win32SheetTest, RefusedApplyShowsThePageAndKeepsTheSheetOpen) {
  PROPSHEETPAGEW pages[2] = {};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof(PROPSHEETPAGEW);
    pages[i].pszTemplate = MAKEINTRESOURCEW(i == 0 ? IDD_PAGE_GENERAL : IDD_PAGE_QUALITY);
    pages[i].pfnDlgProc = page_proc;
    pages[i].lParam = i + 1;
  }
  pages[1].dwFlags = PSP_USETITLE;
  pages[1].pszTitle = MAKEINTRESOURCEW(IDS_PAGE_TITLE);
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP;
  header.pszCaption = u"Plotter";
  header.nPages = 2;
  header.ppsp = pages;
  driver().expect_dialog([](winplat::ui::DialogSession& sheet) {
    EXPECT_TRUE(sheet.visible(IDHELP));
    sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
    sheet.choose_tab(IDC_PROPSHEET_TAB, 0);
    sheet.ok();
    EXPECT_FALSE(sheet.ended());
    EXPECT_EQ(sheet.current(IDC_PROPSHEET_TAB), 1) << "the refusing page is shown";
    sheet.ok();
  });
  EXPECT_EQ(PropertySheetW(&header), 1);
  const std::vector<std::string> expected = {"init 1",  "active 1", "init 2",          "active 2", "active 1",
                                             "apply 1", "apply 2 refused", "active 2", "apply 1",  "apply 2"};
  EXPECT_EQ(sheet_heard, expected);
}

TEST_F(Win32SheetTest, TabTitlesComeFromTemplatesOrStrings) {
  PROPSHEETPAGEW pages[2] = {};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof(PROPSHEETPAGEW);
    pages[i].pszTemplate = MAKEINTRESOURCEW(i == 0 ? IDD_PAGE_GENERAL : IDD_PAGE_QUALITY);
    pages[i].pfnDlgProc = page_proc;
  }
  pages[1].dwFlags = PSP_USETITLE;
  pages[1].pszTitle = MAKEINTRESOURCEW(IDS_PAGE_TITLE);
  HPROPSHEETPAGE handles[2] = {CreatePropertySheetPageW(&pages[0]), CreatePropertySheetPageW(&pages[1])};
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.nPages = 2;
  header.phpage = handles;
  std::string rendering;
  driver().expect_dialog([&](winplat::ui::DialogSession& sheet) {
    rendering = sheet.render();
    sheet.cancel();
  });
  EXPECT_EQ(PropertySheetW(&header), 0) << "nothing was saved";
  for (HPROPSHEETPAGE handle : handles) EXPECT_TRUE(DestroyPropertySheetPage(handle));
  EXPECT_NE(rendering.find("tabs: *\"General\" \"Quality tab\""), std::string::npos) << rendering;
}

// A classic template built in memory: DLGTEMPLATE, no menu, no class, a title, then one DWORD-aligned item.
std::vector<std::uint8_t> classic_template() {
  std::vector<std::uint8_t> bytes;
  auto put = [&bytes](const void* data, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  };
  auto word = [&put](WORD value) { put(&value, sizeof value); };
  const DLGTEMPLATE head{WS_POPUP | WS_CAPTION, 0, 1, 0, 0, 100, 50};
  put(&head, sizeof head);
  word(0);
  word(0);
  for (char16_t c : std::u16string(u"Classic")) word(c);
  word(0);
  while (bytes.size() % 4) bytes.push_back(0);
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
  const DWORD ex_style = 0;
  put(&style, 4);
  put(&ex_style, 4);
  for (short value : {5, 5, 40, 14}) put(&value, 2);
  word(7);
  word(0xFFFF);
  word(0x0080);
  for (char16_t c : std::u16string(u"Go")) word(c);
  word(0);
  word(0);
  return bytes;
}

TEST_F(Win32SheetTest, ClassicInMemoryTemplateBuildsAModelessDialog) {
  const auto bytes = classic_template();
  const HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                                                 nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  winplat::ui::DialogSession session(dialog);
  EXPECT_EQ(utf8(session.caption()), "Classic");
  EXPECT_EQ(utf8(session.text(7)), "Go");
  EXPECT_FALSE(IsWindowVisible(dialog)) << "a modeless dialog without WS_VISIBLE waits for ShowWindow";
  EXPECT_THROW(session.click(7), std::runtime_error);
  ShowWindow(dialog, SW_SHOW);
  session.click(7);
  EXPECT_TRUE(session.checked(7));
  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(DestroyWindow(dialog));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
