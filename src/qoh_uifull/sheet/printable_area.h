#pragma once
// CPrintableArea: the printed area dialog of printers whose description has NewMarg. Three yes/no answers
// (consider the printer margins, remove white areas, preserve content in the border) decide how the
// printer's margins and the white space around the drawing are treated; a picture of the document and one
// of the printout follow the answers. The dialog edits its own copy of the settings; the opener copies it
// back on IDOK.

#include <array>
#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

inline constexpr int kPrintableAreaStates = 8;

class CPrintableArea : public CDialog {
 public:
  explicit CPrintableArea(CWnd* parent);
  ~CPrintableArea();

  // Set by the opener before DoModal.
  PropertySheetContext* context = nullptr;
  // The settings the dialog edits: a copy of the sheet's, taken when the dialog opens.
  DriverDevMode devMode{};

  // The pictures now shown: the document and the printout of the answer state.
  int LeftPictureId() const { return leftPictureId_; }
  int RightPictureId() const { return rightPictureId_; }

 protected:
  BOOL OnInitDialog();

  afx_msg void OnDefault();
  afx_msg void OnMarginsYes();
  afx_msg void OnMarginsNo();
  afx_msg void OnWhiteYes();
  afx_msg void OnWhiteNo();
  afx_msg void OnBorderYes();
  afx_msg void OnBorderNo();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  const PrinterDescription& Description() const { return *context->description; }
  bool BorderQuestionOffered() const;
  // The answer state 0 to 7; state 5 is not allowed and becomes 4, answering "No" to the border question.
  int State();
  void UpdateControls();
  void UpdatePictures(bool forced);
  void ApplyMarginsRule();
  void ShowAnswers();
  void CheckAnswer(int yesId, int noId, bool yes);
  void SetMarginsAnswer(std::int32_t useMargins);
  void SetWhiteAnswer(std::int32_t inkedArea);
  void SetBorderAnswer(std::int32_t presBord);
  // Loads a picture of the module in place of `current`; the picture it replaces waits in `replaced` for
  // the next painting (one still waiting there is deleted first).
  void ReplacePicture(HBITMAP& current, HBITMAP& replaced, int pictureId);
  void DrawPicture(CDC& dc, HBITMAP& picture, HBITMAP& replaced, CPoint at);

  std::array<int, kPrintableAreaStates> warningText_{};
  std::array<int, kPrintableAreaStates> borderChoice_{};
  std::array<int, kPrintableAreaStates> statePicture_{};
  HBITMAP leftBitmap_ = nullptr;
  HBITMAP oldLeftBitmap_ = nullptr;
  HBITMAP rightBitmap_ = nullptr;
  HBITMAP oldRightBitmap_ = nullptr;
  CPoint rightPosition_;
  CPoint leftPosition_;
  HRGN leftRegion_ = nullptr;
  HRGN rightRegion_ = nullptr;
  int leftPictureId_;
  int rightPictureId_ = 0;
};
