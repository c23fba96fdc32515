// A region's repaint and a window's icons: InvalidateRgn records the region's bounding rectangle, GetRgnBox
// answers it with the region's kind, and WM_SETICON keeps the icons that WM_GETICON answers.

#include <gtest/gtest.h>

#include <vector>

#include "demo_ids.h"
#include "gdi/wingdi.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

using RegionRepaintTest = UiTest;

TEST_F(RegionRepaintTest, TheBoxOfARegionIsItsBoundingRectangle) {
  HRGN first = CreateRectRgn(10, 20, 30, 40);
  HRGN second = CreateRectRgn(50, 5, 60, 25);
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  EXPECT_EQ(GetRgnBox(first, &box), SIMPLEREGION);
  EXPECT_EQ(CRect(box), CRect(10, 20, 30, 40));
  EXPECT_EQ(GetRgnBox(both, &box), NULLREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, 0, 0));
  // Two disjoint rectangles make a complex region. Its box takes left 10 and bottom 40 from first,
  // top 5 and right 60 from second.
  EXPECT_EQ(CombineRgn(both, first, second, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(GetRgnBox(both, &box), COMPLEXREGION);
  EXPECT_EQ(CRect(box), CRect(10, 5, 60, 40));
  // A null box pointer is refused with ERROR. So is a deleted handle, which also sets
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(GetRgnBox(both, nullptr), ERROR);
  for (HRGN region : {first, second, both}) DeleteObject(region);
  EXPECT_EQ(GetRgnBox(first, &box), ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(RegionRepaintTest, ARegionsRepaintIsRecordedAsItsBox) {
  CDialog dialog(IDD_CONFIRM);
  HRGN region = CreateRectRgn(4, 6, 40, 60);
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    // The driver's invalidations accumulate across the run, so entries are read from the count
    // taken here.
    const std::size_t before = driver().invalidations().size();
    EXPECT_TRUE(InvalidateRgn(session.handle(), region, TRUE));
    // A null region is logged as whole, and erase follows the BOOL argument.
    EXPECT_TRUE(InvalidateRgn(session.handle(), nullptr, FALSE));
    const auto all = driver().invalidations();
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before].window, session.handle());
    EXPECT_FALSE(all[before].whole);
    EXPECT_EQ(CRect(all[before].rect), CRect(4, 6, 40, 60));
    EXPECT_TRUE(all[before].erase);
    EXPECT_TRUE(all[before + 1].whole);
    EXPECT_FALSE(all[before + 1].erase);
    // A handle no call here created is refused with FALSE.
    EXPECT_FALSE(InvalidateRgn(session.handle(), reinterpret_cast<HRGN>(0x5), TRUE));
    session.ok();
  });
  dialog.DoModal();
  // The region is deleted only after DoModal, because the script uses it inside the dialog.
  DeleteObject(region);
}

TEST_F(RegionRepaintTest, AWindowKeepsItsBigAndSmallIcons) {
  CDialog dialog(IDD_CONFIRM);
  const HICON big = LoadIconW(nullptr, IDI_WARNING);
  const HICON small = LoadIconW(nullptr, IDI_ERROR);
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    const HWND window = session.handle();
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    // WM_SETICON answers the icon it replaces, 0 for the first of each size. Setting the big icon
    // to 0 returns the old one and leaves none.
    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)), big);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), small);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_SETICON, ICON_BIG, 0)), big) << "the previous icon";
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    session.ok();
  });
  dialog.DoModal();
}

}  // namespace
