#pragma once
// CFrontEndView: the setup program's welcome dialog (template 102). It shows the product and the mode, lets
// the user choose the session's language, and offers Install (or Un-install), Cancel and, when installing,
// "Driver only" (the setup's driver files copied into a folder of the user's choice) and a link to the
// download page. The program shows it once per run of the sequencer and reads back its result and language.

#include <cstdint>
#include <string>
#include <string_view>

#include "cursor_list.h"
#include "kit/bitmap_ex.h"
#include "kit/static_controls.h"
#include "panel/wizard_panel.h"
#include "setup_services.h"
#include "ui/afxwin.h"

class LoggerBinding;

// The maker's web host: the link's text and the download page's host.
inline constexpr char16_t kMakerWebHost[] = u"www.example.com";

struct LanguageEntry {
  std::int32_t index;
  std::u16string name;
};

class CFrontEndView : public CDialog {
 public:
  explicit CFrontEndView(CWnd* parent = nullptr);
  ~CFrontEndView();

  // Set before the dialog is shown.
  void SetSetupMode(std::int32_t setupMode);
  void SetProduct(std::int32_t product);
  // The session language; also the panel's language, its bold flag and the help base.
  void SetLanguage(std::int32_t language);
  // The languages offered, each named by the program's string resource.
  void FillLanguageList(const CursorList<std::int32_t>& languages);
  void SetProductText(std::u16string_view text) { m_strProductText = text; }
  void SetLinkText(std::u16string_view text) { m_strLinkText = text; }
  // What "Driver only" uses: the system services (null: it copies nothing), the folder whose content it
  // copies, and the program's log.
  void SetDriverOnlySource(ISystemServices* services, std::u16string_view setupFolder, const LoggerBinding* logger);

  // After the dialog: 10000 start, 10002 cancel, the previous value when it ended otherwise (0 at first).
  std::int32_t GetResult() const { return m_nResult; }
  std::int32_t GetLanguage() const { return m_nLanguage; }

 protected:
  BOOL OnInitDialog();
  void DoDataExchange(CDataExchange* exchange);
  void OnCancel();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnInstall();
  afx_msg void OnDriverOnly();
  afx_msg void OnLanguageChange();
  afx_msg void OnCancelButton();
  afx_msg void OnWebLink();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  bool Installing() const;
  std::u16string Translated(std::u16string_view key) const;
  void Relayout();
  void PrepareForMode();
  // The banner of the mode (0: none).
  void LoadBanner(int id);
  void FillLanguageChoice();
  void SetWelcomeTexts();
  void SetButtonTexts();
  void ApplyLanguageToPanel();
  void CloseTooltip();
  void Log(std::u16string_view text) const;
  void ShowCopyError(std::int32_t serviceError, const std::u16string& target);

  CWizardPanel m_panel;
  std::int32_t m_nSetupMode = 1;
  std::int32_t m_nProduct = 1;
  std::int32_t m_nLanguage = 4;
  CursorList<LanguageEntry> m_languages;
  std::u16string m_strProductText;
  std::u16string m_strCopyright;
  std::u16string m_strTooltip;
  std::u16string m_strLinkText;
  std::int32_t m_nResult = 0;
  bool m_bTooltipShown = false;
  WINDOWPLACEMENT m_linkPlacement{};
  WINDOWPLACEMENT m_installPlacement{};
  bool m_bInstallPlacementSaved = false;
  RECT m_rcDriverOnly{};
  RECT m_rcWelcome{};
  HBITMAP m_hBanner = nullptr;
  CBitmapEx m_banner;
  HICON m_hIcon = nullptr;

  CComboBox m_languageChoice;
  CStaticLink m_webLink;
  CStatCtrlColor m_welcomeText;
  CStatCtrlColor m_copyright;
  CStatCtrlColor m_languageLabel;
  CStatCtrlColor m_removalText;
  CStatCtrlColor m_removalCopyright;

  ISystemServices* m_pSystemServices = nullptr;
  std::u16string m_strSetupFolder;
  const LoggerBinding* m_pLogger = nullptr;
};
