// The printer description: about 30 ms after the mouse comes to a printer's row the pop-up shows the model,
// host name and address below the row and 10 pixels to its right; it goes when the mouse leaves the rows or
// comes to another row; a click on it tells the owner window (command 103).

#include <algorithm>

#include "printer_list/printer_description.h"
#include "printer_list_test_support.h"
#include "ui/window_timers.h"

namespace velnor_test {
namespace {

class DescriptionPopupTest : public PrinterListTest {
 protected:
  void SetUp() override {
    PrinterListTest::SetUp();
    host_.m_list.SetPopupsOn(true);
    Discover({{1, u"studio.example.net", u"10.0.0.7"}, {20, u"", u"10.0.0.9"}, {3, u"hall", u""}});
  }

  // The mouse comes to a point of the list; the screen then repaints the list.
  void MoveMouse(POINT listPoint) {
    winplat::ui::DialogSession session = Session();
    session.move_mouse(kListId, listPoint);
    session.paint();
  }
  // What the kit does not do by itself: the pop-up timer fires.
  void FireTimer() { host_.m_list.SendMessage(WM_TIMER, CListCtrlEx::kPopupTimer, 0); }
  UINT TimerPeriod() const { return winplat::ui::timer_period(host_.m_list.m_hWnd, CListCtrlEx::kPopupTimer); }

  std::u16string Field(int id) const {
    CString text;
    host_.m_list.Popup()->GetDlgItemText(id, text);
    return std::u16string(text.GetString());
  }
};

TEST_F(DescriptionPopupTest, HoveringARowShowsItsPrinterAfterThirtyMilliseconds) {
  MoveMouse(RowPoint(0));
  EXPECT_FALSE(host_.m_list.IsPopupShown()) << "not before the timer";
  EXPECT_EQ(TimerPeriod(), 30u);
  EXPECT_EQ(host_.m_list.PopupRow(), 0);

  FireTimer();
  ASSERT_TRUE(host_.m_list.IsPopupShown());
  EXPECT_EQ(TimerPeriod(), 0u) << "the timer stops";
  CPrinterDescription* popup = host_.m_list.Popup();
  EXPECT_EQ(Field(IDC_DESCRIPTION_MODEL_LABEL), u"Model:");
  EXPECT_EQ(Field(IDC_DESCRIPTION_HOST_LABEL), u"Hostname:");
  EXPECT_EQ(Field(IDC_DESCRIPTION_ADDRESS_LABEL), u"IP Address:");
  EXPECT_EQ(Field(IDC_DESCRIPTION_MODEL), u"Jiv TW 2100");
  EXPECT_EQ(Field(IDC_DESCRIPTION_HOST), u"studio.example.net");
  EXPECT_EQ(Field(IDC_DESCRIPTION_ADDRESS), u"10.0.0.7");
  EXPECT_TRUE(popup->IsWindowVisible());

  // Below the row and 10 pixels right of it: row 0 spans x 0.. and y 20..36 of the list at (220, 190).
  CRect placed;
  popup->GetWindowRect(placed);
  EXPECT_EQ(placed.left, 0 + 10 + kListPlacement.left + kHostCorner.x);
  EXPECT_EQ(placed.top, kHeaderHeight + kRowHeight + 5 + kListPlacement.top + kHostCorner.y);
  EXPECT_EQ(placed.Height(), 65) << "the template's 40 dialog units";
  // Narrowed to the widest value, the value fields with it.
  EXPECT_LT(placed.Width(), 360);
  for (int id : {IDC_DESCRIPTION_MODEL, IDC_DESCRIPTION_HOST, IDC_DESCRIPTION_ADDRESS}) {
    CRect field;
    popup->GetDlgItem(id)->GetWindowRect(field);
    EXPECT_EQ(field.right, placed.right - 7) << id;
  }
}

TEST_F(DescriptionPopupTest, MissingValuesReadUnknownAndAModelWithoutPictureShowsNone) {
  struct Case {
    int row;
    int missingField;
    bool picture;
  };
  for (const Case& c : {Case{1, IDC_DESCRIPTION_HOST, false}, Case{2, IDC_DESCRIPTION_ADDRESS, true}}) {
    SCOPED_TRACE(c.row);
    MoveMouse(RowPoint(c.row));
    FireTimer();
    ASSERT_TRUE(host_.m_list.IsPopupShown());
    EXPECT_EQ(Field(c.missingField), u"Unknown");
    const auto line = static_cast<CPrinterDescription::Line>(c.missingField - IDC_DESCRIPTION_MODEL);
    EXPECT_TRUE(host_.m_list.Popup()->IsValueMissing(line));
    EXPECT_EQ(host_.m_list.Popup()->HasPicture(), c.picture);

    // The picture, when there is one, is painted at (7, 7).
    winplat::ui::clear_drawn_calls();
    winplat::ui::DialogSession(host_.m_list.Popup()->m_hWnd).paint();
    const auto calls = winplat::ui::drawn_calls();
    const bool pictureAt77 = std::any_of(calls.begin(), calls.end(), [](const winplat::ui::DrawCall& call) {
      return call.operation == "BitBlt" && call.rect.left == 7 && call.rect.top == 7 && call.rect.right == 55;
    });
    EXPECT_EQ(pictureAt77, c.picture);
  }
}

TEST_F(DescriptionPopupTest, ThePopupGoesWhenTheMouseLeavesTheRowsOrComesToAnother) {
  MoveMouse(RowPoint(0));
  FireTimer();
  ASSERT_TRUE(host_.m_list.IsPopupShown());
  const HWND first = host_.m_list.Popup()->m_hWnd;

  // Another row: its own pop-up once the timer fires again.
  MoveMouse(RowPoint(2));
  EXPECT_EQ(TimerPeriod(), 30u);
  FireTimer();
  ASSERT_TRUE(host_.m_list.IsPopupShown());
  EXPECT_FALSE(IsWindow(first)) << "one pop-up at a time";
  EXPECT_EQ(Field(IDC_DESCRIPTION_MODEL), u"Jiv CW 3600");

  // Below the rows: no row, no pop-up.
  MoveMouse({60, kHeaderHeight + 6 * kRowHeight});
  EXPECT_FALSE(host_.m_list.IsPopupShown());
  EXPECT_EQ(host_.m_list.PopupRow(), -1);

  // Outside the list: the owner clears the hover, and the next painting hides any pop-up.
  MoveMouse(RowPoint(1));
  FireTimer();
  ASSERT_TRUE(host_.m_list.IsPopupShown());
  host_.m_list.ClearMouseOver();
  EXPECT_EQ(host_.m_list.RowUnderMouse(), -1);
  Session().paint();
  EXPECT_FALSE(host_.m_list.IsPopupShown());
}

TEST_F(DescriptionPopupTest, PopupsOffShowNothing) {
  host_.m_list.SetPopupsOn(false);
  MoveMouse(RowPoint(0));
  EXPECT_EQ(host_.m_list.RowUnderMouse(), -1);
  EXPECT_EQ(TimerPeriod(), 0u);
  EXPECT_FALSE(host_.m_list.IsPopupShown());
}

TEST_F(DescriptionPopupTest, AClickOnThePopupSendsCommand103AndTheSelectionIsRemembered) {
  host_.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  MoveMouse(RowPoint(0));
  FireTimer();
  ASSERT_TRUE(host_.m_list.IsPopupShown());
  EXPECT_EQ(host_.m_nSavedSelection, 2) << "the entry selected when the pop-up opened";

  winplat::ui::DialogSession(host_.m_list.Popup()->m_hWnd).press_mouse({3, 60});
  ASSERT_EQ(host_.m_commands.size(), 1u);
  EXPECT_EQ(host_.m_commands[0].first, 0u);
  EXPECT_EQ(host_.m_commands[0].second, static_cast<LPARAM>(kWizardDescriptionChosen));
}

TEST_F(DescriptionPopupTest, SelectedAndHoveredRowsAreDrawnInTheirColoursWithoutTouchingTheSelection) {
  host_.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  host_.m_list.SetFocus();
  const int changesBefore = host_.m_nItemChanges;
  winplat::ui::clear_drawn_calls();
  MoveMouse(RowPoint(2));

  const auto calls = winplat::ui::drawn_calls();
  const auto filled = [&calls](COLORREF colour, int row) {
    return std::any_of(calls.begin(), calls.end(), [&](const winplat::ui::DrawCall& call) {
      return call.operation == "FillSolidRect" && call.color == colour && call.rect.left == 2 &&
             call.rect.top == kHeaderHeight + row * kRowHeight;
    });
  };
  EXPECT_TRUE(filled(RGB(198, 230, 255), 1)) << "the selected row";
  EXPECT_TRUE(filled(RGB(218, 238, 242), 2)) << "the hovered row";
  EXPECT_FALSE(filled(RGB(218, 238, 242), 0));
  const bool secondColumnText = std::any_of(calls.begin(), calls.end(), [](const winplat::ui::DrawCall& call) {
    return call.operation == "DrawText" && call.text == u"hall";
  });
  EXPECT_TRUE(secondColumnText);
  const bool iconAtRowStart = std::any_of(calls.begin(), calls.end(), [](const winplat::ui::DrawCall& call) {
    return call.operation == "DrawIconEx" && call.rect.left == 0 && call.rect.top == kHeaderHeight + 2 * kRowHeight;
  });
  EXPECT_TRUE(iconAtRowStart) << "the hovered row's icon from the owner's image list";
  EXPECT_EQ(host_.m_list.RememberedRow(), 1);
  EXPECT_EQ(host_.m_list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(host_.m_nItemChanges, changesBefore) << "painting changes no item";
}

}  // namespace
}  // namespace velnor_test
