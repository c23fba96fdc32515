// The framework's scroll notices from a trackbar: the handler hears every code with its signed position and
// gets the trackbar's own object in the scroll bar's place, whether the dialog subclassed the trackbar or not.

#include <gtest/gtest.h>

#include <vector>

#include "demo_ids.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

struct Notice {
  UINT code;
  int pos;
  HWND bar;
};

class CScrollDialog : public CDialog {
 public:
  explicit CScrollDialog(bool subclass) : CDialog(IDD_DEMO), subclass_(subclass) {}

  std::vector<Notice> notices;

 protected:
  void DoDataExchange(CDataExchange* exchange) {
    if (subclass_) DDX_Control(exchange, IDC_QUALITY, slider_);
  }
  BOOL OnInitDialog() {
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_QUALITY, TBM_SETRANGEMIN, FALSE, -10);
    SendDlgItemMessage(IDC_QUALITY, TBM_SETRANGEMAX, FALSE, 10);
    return TRUE;
  }
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // The object is the trackbar's, not a scroll bar: only its window is read.
    const CWnd* control = reinterpret_cast<const CWnd*>(bar);
    notices.push_back({code, static_cast<int>(pos), control ? control->GetSafeHwnd() : nullptr});
  }
  DECLARE_MESSAGE_MAP()

 private:
  bool subclass_;
  CSliderCtrl slider_;
};

BEGIN_MESSAGE_MAP(CScrollDialog, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

class FrameworkScroll : public UiTest {};

TEST_F(FrameworkScroll, ATrackbarsNoticesReachTheHandlerWithTheirPositionAndControl) {
  for (const bool subclass : {false, true}) {
    SCOPED_TRACE(subclass);
    CScrollDialog dialog(subclass);
    HWND trackbar = nullptr;
    driver().expect_dialog([&](winplat::ui::DialogSession& session) {
      trackbar = session.item(IDC_QUALITY);
      session.slide(IDC_QUALITY, -4);
      session.slide(IDC_QUALITY, 7);
      session.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::vector<Notice> expected = {
        {TB_THUMBTRACK, -4, trackbar}, {TB_THUMBPOSITION, -4, trackbar}, {TB_ENDTRACK, 0, trackbar},
        {TB_THUMBTRACK, 7, trackbar},  {TB_THUMBPOSITION, 7, trackbar},  {TB_ENDTRACK, 0, trackbar},
    };
    ASSERT_EQ(dialog.notices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(dialog.notices[i].code, expected[i].code) << i;
      EXPECT_EQ(dialog.notices[i].pos, expected[i].pos) << i;
      EXPECT_EQ(dialog.notices[i].bar, expected[i].bar) << i;
    }
  }
}

}  // namespace
