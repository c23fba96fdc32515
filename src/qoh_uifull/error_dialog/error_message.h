#pragma once
// CErrorMessage: the error box. An error code (1000 to 1023, or a Windows error code shifted left by 16 bits)
// becomes a caption, a message, what to do, a line of technical information in italics and a check box, from
// the error table in the printer's language. The dialog carries its own template, icons and table; its texts
// come through the lookup and its icons from the resource module that its creator hands it, so that every
// module that carries the dialog shows it the same way.

#include "base/wintypes.h"
#include "error_dialog/error_definitions.h"
#include "ui/afxwin.h"

// A translated-text lookup: the text of a string id in a language, through a language module that the caller
// keeps in `cache` (null at first; the dialog frees it with FreeLibrary when it is destroyed).
using ErrorTextLookup = void (*)(CString& text, UINT stringId, int languageIndex, HANDLE printer, HMODULE* cache);

// The names the caption starts with, by product kind.
inline constexpr int kProductKindDriver = 1;
inline constexpr int kProductKindSetup = 2;
inline constexpr int kProductKindCorbisk = 3;

class CErrorMessage : public CDialog {
 public:
  CErrorMessage(CWnd* parent, int errorCode, ErrorTextLookup lookup);
  ~CErrorMessage() override;

  // Every caller sets these before DoModal; a null insert leaves that text empty.
  void SetMessageInfo(int productKind, int languageIndex, HANDLE printer, HINSTANCE resourceModule,
                      LPCWSTR firstInsert, LPCWSTR secondInsert, int checkBoxOffer);

  // After DoModal: 1 when a check box was shown and was checked at OK, else 0.
  int CheckBoxState() const { return checkBoxState_; }

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString Text(int stringId);
  CString FilledText(const CString& text) const;
  CString WhatToDoText(CString& extraTechnicalInfo);
  void ShowTechnicalInfo(const CString& extraTechnicalInfo);
  void UseItalicFont(CWnd& control);
  void MeasureControlText(int controlId, const CString& text);
  void ShowShiftedControl(int controlId);
  void ShrinkToContent();

  ErrorTextLookup lookup_;
  int languageIndex_ = 0;
  ErrorDefinition row_;
  HMODULE languageModule_ = nullptr;
  HANDLE printer_ = nullptr;
  int checkBoxState_ = 0;
  CStatic iconControl_;
  HINSTANCE resourceModule_ = nullptr;
  int productKind_ = kProductKindDriver;
  CString firstInsert_;
  CString secondInsert_;
  int errorCode_ = 0;
  int checkBoxOffer_ = 0;
  HFONT italicFont_ = nullptr;
  CStatic technicalInfoControl_;
  int savedHeight_ = 0;
  HICON icon_ = nullptr;
};
