#pragma once
// CCustomPrintPort: the "More connectivity" dialog (template 260) in which the user of the install wizard
// defines a port of their own: its type, its name and, for network ports, the printer's address. It creates
// nothing: each decision goes to the session's thread through the wizard link, like a page's answer, and the
// install window then closes the dialog (400) or hands it back to the user (500).

#include <cstdint>
#include <string>
#include <string_view>

#include "custom_port/custom_port_painting.h"
#include "panel/wizard_panel.h"
#include "ui/afxwin.h"
#include "wizard/state_codes.h"
#include "wizard/wizard_link.h"

class CSetupContext;

// Messages the install window sends the open dialog (SendMessageW, no parameters).
inline constexpr UINT WM_CUSTOM_PORT_CLOSE = 400;  // the engine took the port: the dialog ends with OK
inline constexpr UINT WM_CUSTOM_PORT_READY = 500;  // the engine refused it: busy ends, the user may correct

// State codes of the dialog's protocol (written into the link's result).
enum CustomPortState : std::int32_t {
  kCustomPortLocal = kStateCustomPortNameEntered,       // OK with a Local port: the answers hold the name
  kCustomPortNetwork = kStateCustomPortAddressEntered,  // OK with a TCP/IP or LPR port: name and address
  kCustomPortOpened = kStateCustomPortAsked,  // written by the install window just before it opens the dialog
  kCustomPortCancelled = kStateCustomPortDropped,
  kCustomPortTypeChanged = kStateCustomPortTypeChanged,  // the answers hold the new type
};

class CCustomPrintPort : public CDialog {
 public:
  // `module` holds the texts and bitmaps (null: Velnor.dll); `result` and `answers` are the link's, and
  // `windowSlot` receives the dialog's window while it is open (null again once it ended).
  CCustomPrintPort(CWnd* parent, std::int32_t language, HMODULE module, CSetupContext* context,
                   std::int32_t* result, WizardAnswers* answers, HWND* windowSlot);
  ~CCustomPrintPort();

  // Between an OK and the install window's 400 or 500.

 protected:
  BOOL OnInitDialog();
  void OnOK();
  void OnCancel();
  afx_msg void OnPortTypeChanged();
  afx_msg void OnPortNameChanged();
  afx_msg void OnAddressChanged();
  afx_msg LRESULT OnPortTaken(WPARAM, LPARAM);    // 400
  afx_msg LRESULT OnPortRefused(WPARAM, LPARAM);  // 500
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  std::u16string Translated(std::u16string_view key) const;
  void FillPortTypes();
  // The services' name for a new port of the current type at `address`; empty without an address, or without
  // a selected model and a chosen port in the context.
  std::u16string ProposedName(const std::u16string& address) const;
  void SetControlsForType();
  // The LPR port's name follows the typed address.
  void RenameFromAddress();
  // Busy until the install window's 400 or 500: wait cursor, the type drop-down disabled.
  void LockUntilAnswered();
  // Publishes an answer: the result first, then the signal.
  void Answer(std::int32_t stateCode);
  bool IsNetworkType() const;

  std::int32_t m_nLanguage;
  HMODULE m_hModule;
  CSetupContext* m_pContext;
  std::int32_t* m_pnResult;
  WizardAnswers* m_pAnswers;
  HWND* m_phWindowSlot;

  CWizardPanel m_panel;  // the dialog's translator, language and bold flag
  CCustomPortPainting m_painting;
  CRect m_rcWindow;  // as the dialog came up: the border is painted from it
  CComboBox m_portTypes;
  std::int32_t m_nPortType = 2;  // 1 Standard TCP/IP, 2 Local, 3 LPR
  std::u16string m_strPortName;
  std::u16string m_strAddress;
  std::u16string m_strProposedName;
  std::u16string m_strDefaultAddress;  // the printer connection's address
  // What the last OK handed over: the answers point here, so typing after a refusal never moves them.
  std::u16string m_strAnsweredName;
  std::u16string m_strAnsweredAddress;

  CWnd* m_pOk = nullptr;
  CWnd* m_pPortNameEdit = nullptr;
  CWnd* m_pPortNameLabel = nullptr;
  CWnd* m_pAddressEdit = nullptr;
  CWnd* m_pAddressLabel = nullptr;

  HANDLE m_hEvent = nullptr;
  HCURSOR m_hWaitCursor = nullptr;
  HCURSOR m_hArrowCursor = nullptr;
  bool m_bBusy = false;
  bool m_bClose = false;
};
