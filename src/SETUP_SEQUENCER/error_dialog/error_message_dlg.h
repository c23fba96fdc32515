#pragma once
// CErrorMessageDlg: the setup's error dialog (template 244). A borderless window with a painted header band
// that carries the title, the error sign and the message, hint and extra of a setup error code; or, in its
// restart form, the restart warning with Restart Now and Restart Later. The sequencer and the front end show
// the same dialog; its texts and bitmaps come from the sequencer when it is loaded, else from the program.

#include <array>
#include <string>
#include <string_view>

#include "error_dialog/error_dialog_layout.h"
#include "error_dialog/error_table.h"
#include "panel/wizard_panel.h"
#include "ui/afxwin.h"

class CTranslator;

// What the dialog answers after it closed.
inline constexpr int kErrorDialogOk = 0;
inline constexpr int kErrorDialogRestartNow = 1;
inline constexpr int kErrorDialogRestartLater = 2;

class CErrorMessageDlg : public CDialog {
 public:
  explicit CErrorMessageDlg(CWnd* parent = nullptr);
  ~CErrorMessageDlg();

  // Set before DoModal.
  void SetLanguage(int languageIndex);
  void SetErrorCode(int code);
  void SetRestartForm(bool restart);
  // The value a code puts into its texts: System, Printer, Port, Share, Product, PackagePath, Space or
  // RebootProduct (the fixed name pairs need none).
  void SetValue(ErrorValue slot, std::u16string_view text);
  // A translator of the caller's to use instead of one of the dialog's own; the caller keeps it.
  void SetTranslator(const CTranslator* translator);

  // After DoModal: kErrorDialogOk in the error form, else kErrorDialogRestartNow or kErrorDialogRestartLater.
  int Result() const { return result_; }

 protected:
  BOOL OnInitDialog();
  void OnOK();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRestartNow();
  afx_msg void OnRestartLater();
  DECLARE_MESSAGE_MAP()

 private:
  const CTranslator& Translator() const;
  std::u16string Translated(LPCWSTR id) const;
  std::u16string Filled(LPCWSTR id, ErrorValue value) const;
  void ComposeTexts();
  void LoadBitmaps();
  void SetButtonTexts();
  void ArrangeWindow();
  void ShowFormButtons();
  void PaintBand(HDC dc, int width) const;
  void ReleaseDrawingObjects();

  int languageIndex_ = 4;
  int errorCode_ = 0;
  bool restartForm_ = false;
  std::array<std::u16string, kErrorValueCount> values_;
  const CTranslator* givenTranslator_ = nullptr;
  int result_ = kErrorDialogOk;

  CWizardPanel panel_;  // the dialog's translator, language and bold flag
  HMODULE module_ = nullptr;
  HBITMAP band_ = nullptr;
  HBITMAP sign_ = nullptr;
  HBITMAP hintSign_ = nullptr;
  HFONT bodyFont_ = nullptr;
  ErrorDialogTexts texts_;
  ErrorDialogLayout layout_;
};
