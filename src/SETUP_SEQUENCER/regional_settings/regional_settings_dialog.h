#pragma once
// CRegionalSettingsDialog (template 282): the driver defaults of a newly installed printer (units, the
// driver's language, the page-size families it offers), read and written through the regional settings
// interface of the driver's user-interface library, with a link to the controller's media page for the
// models that have one. The dialog opens without the library too; it then writes nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/static_controls.h"
#include "kit/tool_tip.h"
#include "kit/window_border.h"
#include "regional_settings/regional_settings_api.h"
#include "regional_settings/regional_settings_layout.h"
#include "translator/translator.h"
#include "ui/afxwin.h"

inline constexpr int kDriverLanguageCount = 20;

// One entry of the language list: the driver's language index with its name, and the position at which the
// sorted list put it.
struct DriverLanguageEntry {
  int stringId = 0;
  std::u16string name;
  int driverLanguage = 0;
  int position = -1;
};

class CRegionalSettingsDialog : public CDialog {
 public:
  // The dialog's face: painted under the controls and given to them as their background.
  static constexpr COLORREF kBackground = RGB(239, 240, 237);

  // The library is `libraryFileName` in `libraryFolder`; it is loaded and bound to the printer here, and freed
  // with the dialog. The host (may be empty) makes the media link of the models that have a media page.
  CRegionalSettingsDialog(CWnd* owner, const CTranslator& translator, std::u16string_view printerName,
                          std::u16string_view libraryFolder, std::u16string_view libraryFileName,
                          std::u16string_view host, std::int32_t modelId, bool showFamilies);
  ~CRegionalSettingsDialog();
  CRegionalSettingsDialog(const CRegionalSettingsDialog&) = delete;
  CRegionalSettingsDialog& operator=(const CRegionalSettingsDialog&) = delete;

 protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT controlType);
  afx_msg void OnFamilyClicked(UINT id);
  afx_msg void OnOkClicked();
  afx_msg void OnCancelClicked();
  afx_msg void OnLinkClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void FillLanguageList();
  void ReadSettings();
  void ShowSections();
  void CreateBalloons();
  void PutValues();
  void TakeValues();
  void PlaceControls();
  void PlaceBalloon(int family);
  int CheckedFamilies() const;
  void PaintBands(CDC& dc, int width) const;
  void ReleaseDrawingObjects();

  CTranslator translator_;
  std::u16string printerName_;
  std::int32_t modelId_;
  bool showFamilies_;
  HANDLE printer_ = nullptr;
  IRegionalSettingsAPI* api_ = nullptr;

  int units_ = 0;
  int driverLanguage_ = -1;
  std::array<int, kFamilyCount> states_;
  std::array<bool, kFamilyCount> familyShown_{};
  std::u16string mediaLink_;
  bool linkAvailable_ = false;
  std::array<DriverLanguageEntry, kDriverLanguageCount> languages_;

  std::u16string title_;
  std::u16string configuration_;
  std::u16string region_;
  std::u16string also_;
  CStaticLink link_;
  std::array<CRegSetToolTip, kFamilyCount> balloons_;
  CBrush background_;
  CWindowBorder border_;  // also carries the language the band texts are drawn for
  HBITMAP logo_ = nullptr;
  HBITMAP icon_ = nullptr;
  bool placed_ = false;
  RegionalLayout layout_;
};
