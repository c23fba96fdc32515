#pragma once
// CViews: the install wizard's window (template 129). One dialog holds the controls of every install page; a
// page is shown by filling, placing, ordering and showing the controls it needs and hiding the others. What a
// page holds comes from the content manager, the drawn face from the panel; the window answers the session's
// thread only through the wizard link.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "install_window/views_content_manager.h"
#include "kit/button_ex.h"
#include "kit/static_controls.h"
#include "panel/wizard_panel.h"
#include "printer_list/list_ctrl_ex.h"
#include "ui/afxcmn.h"
#include "wizard/wizard_window.h"

// What a finish action button does.
enum FinishKind : std::int32_t {
  kFinishNone = 0,
  kFinishPrinterOptions = 1,
  kFinishRegionalSettings = 2,
  kFinishPrintingDefaults = 3,
};

class CViews : public CWizardWindow {
 public:
  CViews();
  ~CViews();

  // The install window as the wizard thread makes it.
  static std::unique_ptr<CWizardWindow> Make();

  // Where the list stands when a page shows it at full height, and its bottom once shortened for the port
  // choice.
  static constexpr RECT kListPlacement{121, 138, 492, 333};
  static constexpr int kShortenedListBottom = 245;
  static constexpr COLORREF kBodyGrey = RGB(239, 240, 237);

 protected:
  BOOL OnInitDialog();
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);

  // The protocol's commands.
  afx_msg LRESULT OnWizardCommand(WPARAM pageId, LPARAM command);
  void ShowPage(std::int32_t pageId, std::int32_t command);
  void RefreshPage();
  void OnDescriptionChosen();
  void OnAnswered();
  void UpdateDescriptions();

  // The page's content, from the content manager's members (`refresh` 0 builds the list anew).
  void ApplyPage(std::int32_t refresh);
  void ApplyButtons();
  void ApplySharingTexts();
  void FillDiscoveredList();
  void FillModelList();
  // The list's width left for the text columns, less the scroll bar when `entries` exceed one page.
  int ListRoomForColumns(int entries);
  // Moves the list's bottom up to the height that `rows` rows need, when that is less than it has.
  void ShortenList(int rows);
  void ShowPortChoice(std::int32_t flag);
  void ShowFinishActions();
  void SetFinishBitmaps(int button, bool clicked);
  void SetTabOrder();

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnClose();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT controlType);
  afx_msg void OnDestroy();

  // User actions
  BOOL PreTranslateMessage(MSG* message);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnNextClicked();
  afx_msg void OnBackClicked();
  afx_msg void OnCancelClicked();
  afx_msg void OnChoice1Clicked();  // 1013
  afx_msg void OnChoice2Clicked();  // 1014
  afx_msg void OnChoice3Clicked();  // 1015
  afx_msg void OnRefreshClicked();
  afx_msg void OnHelpClicked();
  afx_msg void OnNotInListClicked();    // link 1022
  afx_msg void OnPrinterNameChanged();  // edit 1024
  afx_msg void OnShareYesClicked();
  afx_msg void OnShareNoClicked();
  afx_msg void OnFinish1Clicked();  // 1031
  afx_msg void OnFinish2Clicked();  // 1032
  afx_msg void OnFinish3Clicked();  // 1034
  afx_msg void OnTestPageClicked();
  afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnRecommendedPortClicked();  // 1040
  afx_msg void OnConnectivityClicked();     // 1041
  afx_msg void OnPortSelected();            // 1043
  afx_msg void OnMoreClicked();             // link 1044
  afx_msg void OnWebLinkClicked();          // link 1049
  afx_msg void OnCheckClicked();            // 1050
  afx_msg void OnShareNameChanged();        // edit 1052
  void CloseRefreshTooltip();
  // The state code of a page-local action, with the control to focus when the step shows the page again.
  void AnswerFor(int control, std::int32_t stateCode);
  std::int32_t InstallationType() const;
  void ChooseInstallationType(std::int32_t type, int radio);
  void ChooseAddressKind(std::int32_t kind);
  void FillPortDropDown(const std::u16string& preselect);
  void AddAndSelectPort(const std::u16string& name);
  void ShowNameError(int errorCode);
  void RunFinishAction(int button);
  const std::u16string* X86PackageInfPath() const;
  void OpenPrinterOptions();
  void OpenRegionalSettings();
  void OnEnterKey(int control);
  void GoOnByEnter();
  void ActThenGoOnByEnter(void (CViews::*handler)());
  // End of user actions

  DECLARE_MESSAGE_MAP()

 public:
  // Link slots (the others are the protocol base's): the page shown.
  std::int32_t m_nPageId = 0;

  CWizardPanel m_panel;
  CViewsContentManager m_content;

  HMODULE m_hModule = nullptr;  // Velnor.dll, or the program
  std::int32_t m_nLanguage = 4;

  // Controls.
  CProgressCtrl m_progress;             // 1016
  CBitmapButtonEx m_refreshButton;      // 1020
  CBitmapButtonEx m_helpButton;         // 1021
  std::array<CBitmapButtonEx, 3> m_finishButtons;  // 1031, 1032, 1034
  CStaticLink m_notInListLink;          // 1022
  CStaticLink m_moreLink;               // 1044
  CStaticLink m_webLink;                // 1049
  CListCtrlEx m_list;                   // 1023
  CEdit m_edit;                         // 1024
  CStatCtrlColor m_portText;            // 1042
  CComboBox m_ports;                    // 1043
  CWnd* m_pNext = nullptr;
  CWnd* m_pBack = nullptr;
  CWnd* m_pCancel = nullptr;
  CWnd* m_pAgreementBox = nullptr;
  // The body controls that stand on the grey brush.
  std::vector<HWND> m_bodyControls;
  CBrush m_greyBrush;
  HCURSOR m_hHandCursor = nullptr;
  HICON m_hIcon = nullptr;
  CImageList m_images;

  // List state.
  // What list 1023 shows.
  static constexpr std::int32_t kListNone = 0;
  static constexpr std::int32_t kListModels = 1;
  static constexpr std::int32_t kListDiscoveredPrinters = 2;
  std::int32_t m_nListKind = kListNone;
  std::int32_t m_nFirstColumnWidth = 0;
  RECT m_rcList = kListPlacement;
  bool m_bListMadeRoomForPorts = false;  // the list ends at kShortenedListBottom for the port choice below it
  std::int32_t m_nSavedSelection = -1;  // the entry selected when the printer description opened

  // Page state.
  CWnd* m_pFocusControl = nullptr;  // focused again when a step shows the same page once more
  std::int32_t m_bTooltip = 0;      // the Refresh tooltip exists
  RECT m_rcRefresh{};               // client coordinates
  CPoint m_ptMouse;                 // the last mouse position, shared with the list

  // Buttons' first placements (client coordinates) and how far Next was widened.
  bool m_bButtonsPlaced = false;
  RECT m_rcNext{};
  RECT m_rcBack{};
  int m_nNextWidening = 0;

  // The window's frame as its initialisation stored it.
  RECT m_rcWindow{};
  POINT m_ptClientCorner{};

  // Finish state.
  std::array<std::int32_t, 3> m_finishKinds{};  // FinishKind of 1031, 1032, 1034
  std::array<std::int32_t, 3> m_finishHot{};    // 1 once clicked
  std::int32_t m_bExpressDefaults = 0;

  // Texts.
  std::u16string m_strPrinterName;
  CString m_strShareName;  // exchanged with 1052
  std::int32_t m_bBothArchitectures = 1;

  HWND m_hCustomPortDialog = nullptr;  // the open custom print port dialog
};
