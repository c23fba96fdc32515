// File dialogs, folder browsing and shell calls answered by the modal driver's script, and painting
// recorded by the recording device context.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/files.h"
#include "demo_ids.h"
#include "ui/afxdlgs.h"
#include "ui_test_support.h"

namespace {

// Only UiTest's setup is used; driver() is the modal driver whose script answers the shell calls.
class ShellCallsTest : public UiTest {};

// expect_choice queues the path the next file dialog answers with; the initial folder and flags
// must reach the recorded call.
TEST_F(ShellCallsTest, FileDialogReturnsTheScriptedChoiceAndItsParts) {
  driver().expect_choice(u"C:\\profiles\\paper.icc");
  CFileDialog dialog(TRUE, u"icc", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, u"Profiles (*.icc)|*.icc|All (*.*)|*.*||");
  dialog.m_ofn.lpstrInitialDir = u"C:\\profiles";
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // Name, extension (without its dot) and title (name without extension) are all derived from the
  // one chosen path.
  EXPECT_EQ(utf8(dialog.GetPathName().str()), "C:\\profiles\\paper.icc");
  EXPECT_EQ(utf8(dialog.GetFileName().str()), "paper.icc");
  EXPECT_EQ(utf8(dialog.GetFileExt().str()), "icc");
  EXPECT_EQ(utf8(dialog.GetFileTitle().str()), "paper");
  // The "|"-separated filter is 38 characters, with each "|" turned into NUL. Its terminator makes
  // 39, so the last three characters are all NUL.
  const std::u16string filter(dialog.m_ofn.lpstrFilter, 39);
  EXPECT_EQ(filter, std::u16string(u"Profiles (*.icc)\0*.icc\0All (*.*)\0*.*\0\0", 39)) << "double-NUL list";
  const auto calls = driver().shell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].call, "GetOpenFileNameW");
  EXPECT_EQ(utf8(calls[0].folder), "C:\\profiles");
  EXPECT_TRUE(calls[0].flags & OFN_FILEMUSTEXIST);
}

TEST_F(ShellCallsTest, CancelAndShortBufferAnswerAsWindowsDoes) {
  // An empty choice plays the user's cancel.
  driver().expect_choice(u"");
  CFileDialog save(FALSE);
  EXPECT_EQ(save.DoModal(), IDCANCEL);

  driver().expect_choice(u"C:\\a\\long-name.txt");
  // "C:\a\long-name.txt" is 18 characters, or 19 with its terminator. That does not fit in 5, so
  // the call fails with FNERR_BUFFERTOOSMALL and leaves the needed size in the buffer's first
  // element.
  WCHAR small[5] = {};
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.lpstrFile = small;
  request.nMaxFile = 5;
  EXPECT_FALSE(GetSaveFileNameW(&request));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(small[0], 19) << "the size needed, terminator included";
}

// The display name gets only the chosen folder's last component, while SHGetPathFromIDListW gives
// the full path from the item list.
TEST_F(ShellCallsTest, FolderBrowserAndShellExecute) {
  driver().expect_choice(u"C:\\exports\\accounting");
  WCHAR display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.pszDisplayName = display;
  info.lpszTitle = u"Choose the export folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  ASSERT_NE(chosen, nullptr);
  WCHAR path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDListW(chosen, path));
  ILFree(chosen);
  EXPECT_EQ(utf8(path), "C:\\exports\\accounting");
  EXPECT_EQ(utf8(display), "accounting");

  const HINSTANCE result = ShellExecuteW(nullptr, u"open", u"http://printer/help", nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success with a value greater than 32.
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(result), 32u);
  const auto calls = driver().shell_calls();
  // Calls are recorded in the order made, the browser's with the title it was given.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(utf8(calls[0].title), "Choose the export folder");
  EXPECT_EQ(calls[1].call, "ShellExecuteW");
  EXPECT_EQ(utf8(calls[1].operation), "open");
  EXPECT_EQ(utf8(calls[1].file), "http://printer/help");
}

TEST_F(ShellCallsTest, ShellAllocatorFreesTheBrowsersItemListAndKeepsBlockSizes) {
  IMalloc* allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  ASSERT_NE(allocator, nullptr);
  EXPECT_EQ(SHGetMalloc(nullptr), E_INVALIDARG);

  // The item list of the folder browser is a block of the allocator: its size is the list's, and the
  // allocator gives it back (the sanitizer checks that the two agree on the memory).
  driver().expect_choice(u"C:\\exports");
  BROWSEINFOW info{};
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  ASSERT_NE(chosen, nullptr);
  // "C:\exports" is 10 characters, 22 bytes with the terminator, so the block is 2 + 22 + 2 = 26
  // bytes.
  EXPECT_EQ(allocator->GetSize(chosen), 2u + sizeof(u"C:\\exports") + 2u) << "item, text with terminator, end item";
  allocator->Free(chosen);

  auto* block = static_cast<char*>(allocator->Alloc(4));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcd", 4);
  // Realloc must keep the first bytes, and GetSize reports the new requested size. Because item
  // lists are this allocator's blocks, ILFree can free it.
  block = static_cast<char*>(allocator->Realloc(block, 4096));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block, 4), "abcd");
  EXPECT_EQ(allocator->GetSize(block), 4096u);
  ILFree(reinterpret_cast<PIDLIST_ABSOLUTE>(block));
  EXPECT_EQ(allocator->Realloc(allocator->Alloc(8), 0), nullptr) << "a new size of 0 frees the block";
  // A null block has size -1 as a SIZE_T, and Free and ILFree are called with null to show they
  // accept it.
  EXPECT_EQ(allocator->GetSize(nullptr), static_cast<SIZE_T>(-1));
  allocator->Free(nullptr);
  ILFree(nullptr);

  IUnknown* unknown = nullptr;
  // Querying IUnknown answers the allocator itself with a reference added, which the Release below
  // gives back.
  EXPECT_EQ(allocator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(allocator));
  unknown->Release();
  // out starts non-null, at its own address, so the test can see that a refused interface clears
  // it.
  void* other = &other;
  EXPECT_EQ(allocator->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // This Release balances the reference SHGetMalloc handed out.
  allocator->Release();
}

// A file dialog with no queued choice cancels and records exactly one error; reset clears the
// driver's recorded errors.
TEST_F(ShellCallsTest, UnscriptedFileDialogIsAnError) {
  CFileDialog open(TRUE);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  ASSERT_EQ(driver().errors().size(), 1u);
  EXPECT_NE(driver().errors()[0].find("GetOpenFileNameW with no scripted choice"), std::string::npos);
  driver().reset();
}

// A dialog that paints itself: a palette, an icon, a bitmap copied from a memory context, a line.
class CPaintedDialog : public CDialog {
 public:
  CPaintedDialog() : CDialog(IDD_CONFIRM) {}
  // The test creates both objects before DoModal, and OnPaint selects them into its contexts.
  CBitmap m_picture;
  CPalette m_palette;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    dc.SelectPalette(&m_palette, FALSE);
    dc.RealizePalette();
    dc.DrawIcon(4, 4, LoadIconW(nullptr, IDI_WARNING));
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    memory.SelectObject(&m_picture);
    // A 16-pixel-wide copy at x 40 is recorded with left 40 and right 56.
    dc.BitBlt(40, 4, 16, 16, &memory, 0, 0, SRCCOPY);
    dc.MoveTo(0, 30);
    dc.LineTo(100, 30);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedDialog, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(ShellCallsTest, PaintingIsRecordedWhereItDrew) {
  CPaintedDialog dialog;
  ASSERT_TRUE(dialog.m_picture.CreateBitmap(16, 16, 1, 32, nullptr));
  ASSERT_TRUE(dialog.m_palette.CreateHalftonePalette(nullptr));
  HWND painted = nullptr;
  // The session keeps the dialog's handle, makes it paint, then ends it with OK, so every recorded
  // call can be tied to that window.
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    painted = session.handle();
    session.paint();
    session.ok();
  });
  dialog.DoModal();
  const auto calls = winplat::ui::drawn_calls();
  // Only these five drawing calls are recorded. MoveTo, CreateCompatibleDC and the memory
  // context's SelectObject do not appear, and the line's rectangle spans from MoveTo's x to
  // LineTo's.
  ASSERT_EQ(calls.size(), 5u);
  const char* operations[] = {"SelectPalette", "RealizePalette", "DrawIcon", "BitBlt", "LineTo"};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].operation, operations[i]);
    EXPECT_EQ(calls[i].window, painted);
  }
  EXPECT_EQ(calls[0].object, dialog.m_palette.m_hObject);
  EXPECT_EQ(calls[3].object, dialog.m_picture.m_hObject);
  EXPECT_EQ(calls[3].rect.left, 40);
  EXPECT_EQ(calls[3].rect.right, 56);
  EXPECT_EQ(calls[4].rect.left, 0);
  EXPECT_EQ(calls[4].rect.right, 100);
}

// A folder and an empty file are made first, so existing paths open while a missing file, text
// that is neither link nor path, and an empty target each answer 2.
TEST_F(ShellCallsTest, ShellExecuteOpensLinksAndFilesThatExist) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\docs", nullptr));
  const HANDLE file = CreateFileW(u"C:\\docs\\manual.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const struct {
    const char16_t* target;
    bool opens;
  } cases[] = {
      {u"http://printer/help", true},  {u"mailto:support@printer", true},    {u"C:\\docs\\manual.txt", true},
      {u"C:\\docs", true},            {u"C:\\docs\\missing.txt", false}, {u"Printer Driver - Support", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    const auto result = reinterpret_cast<ULONG_PTR>(ShellExecuteW(nullptr, u"open", c.target, nullptr, nullptr, SW_SHOWNORMAL));
    EXPECT_EQ(result > 32, c.opens) << utf8(c.target);
    if (!c.opens) {
      EXPECT_EQ(result, 2u) << "SE_ERR_FNF: " << utf8(c.target);
    }
  }
  // Every call is recorded, whether it opened or failed.
  EXPECT_EQ(driver().shell_calls().size(), std::size(cases)) << "every call is recorded";
}

}  // namespace
