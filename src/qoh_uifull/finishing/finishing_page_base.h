#pragma once
// What the finishing pages share: the sheet's binding (context, settings, printer, description, result cell
// and the settings' language when bound), the picture on the left, texts by table, the "changed" message to
// the sheet and the storing of the per-user default on apply.

#include <cstdint>
#include <span>

#include "entry/dialog_requests.h"
#include "sheet/dialog_texts.h"
#include "sheet/property_sheet_context.h"
#include "sheet/scalable_bmp.h"
#include "ui/afxdlgs.h"

class CFinishingPageBase : public CPropertyPage {
 public:
  CFinishingPageBase(UINT templateId, const FinishingPageRequest& binding);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  DriverDevMode& Settings() const { return *settings_; }
  PrinterDescription& Description() const { return *description_; }
  PropertySheetContext* Context() const { return context_; }

  // Each row's text in the settings' language; an empty text keeps the template's.
  void TranslateRows(std::span<const DialogTextRow> rows);
  CString Text(std::int32_t textId) const;
  void ShowControl(int id, bool shown);
  void EnableControl(int id, bool enabled);
  void CheckControl(int id, bool checked);
  bool IsChecked(int id) const;
  // The picture by the printer's colour; the sheet's result cell says the finishing page came up.
  void LoadPictureAndReport();
  // Tells the sheet the page changed, which enables Apply.
  void MarkModified();
  // After the page stored its settings on apply.
  void StoreUserDefaultWhenAsked();

  // The finishing page's refresh flag of the description, set when the printer's configuration changed.
  std::int32_t& RefreshFlag() const;

  PropertySheetContext* context_;
  DriverDevMode* settings_;
  HANDLE printer_;
  PrinterDescription* description_;
  std::int32_t* result_;
  int languageIndex_;  // the settings' language when last translated

 private:
  CScalableBMP picture_;
};
