#pragma once
// COwnCombo: the owner-drawn option combo of one dialog control. Its options (values and text ids) come
// from the printer description's list for the control; the description's default is flagged, an optional
// leading unset item (9999) leaves the choice to the printer, and an optional icon static beside the combo
// shows the icon of the selected option.

#include <cstdint>

#include "settings/queue_caps_parser.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

// The unset value: no choice made, the printer or queue decides.
inline constexpr std::int32_t kUnsetOption = 9999;
// Item data bit of the description's default option.
inline constexpr DWORD_PTR kDefaultOptionFlag = 0x80000000u;
// Option kinds the combo itself gives meaning to.
inline constexpr std::int32_t kMediaTypeOptionKind = 12;  // leading item "Use any media type" on catalogue models
inline constexpr std::int32_t kRotationOptionKind = 13;   // options of control 1000, default RotDef

// True for the model codes whose printers report a media catalogue.
bool IsCatalogueModel(std::int32_t modelCode);

class COwnCombo : public CComboBox {
 public:
  COwnCombo() = default;

  std::int32_t InitializeForControl(PropertySheetContext* context, std::int32_t* setting, std::int32_t addUnset,
                                    std::int32_t kind, std::int32_t controlId);
  // As InitializeForControl with the combo's own dialog control id.
  std::int32_t InitializeWithId(PropertySheetContext* context, std::int32_t* setting, std::int32_t addUnset,
                                std::int32_t kind);
  std::int32_t InitializeWithIcon(CWnd* iconStatic, PropertySheetContext* context, std::int32_t* setting,
                                  std::int32_t addUnset, std::int32_t kind, std::int32_t controlId);
  std::int32_t InitializeWithIconAndId(CWnd* iconStatic, PropertySheetContext* context, std::int32_t* setting,
                                       std::int32_t addUnset, std::int32_t kind);
  // Refills an initialised combo; keeps its context, control and icon static.
  std::int32_t Initialize(PropertySheetContext* context, std::int32_t* setting, std::int32_t addUnset,
                          std::int32_t kind);
  void SetContext(PropertySheetContext* context);
  void Clear();

  // The selected option value without the default flag; 9999 for an empty list or the unset item.
  std::int32_t GetSelectedValue() const;
  // Deletes the first item of the value; when it was selected, item 0 is selected and *setting becomes 9999.
  void RemoveValue(std::int32_t value, std::int32_t* setting);
  std::int32_t SelectDefault();
  void UpdateIcon();
  void ShowOptionIcon(std::int32_t controlId, std::int32_t value);
  void ShowSingleEntry();
  // Adds the options of the control and selects *setting; a value the list does not offer is replaced by
  // the default (or stays 9999 with the unset item). Returns the item count; 0 leaves the combo disabled.
  std::int32_t FillOptions(std::int32_t* setting, std::int32_t addUnset);

  void DrawItem(LPDRAWITEMSTRUCT draw) override;

  std::int32_t defaultValue() const { return defaultValue_; }

 protected:
  // The combos' own copy of the sheet context: its DEVMODE, printer, description and resources.
  void RefreshContextCopy(const PropertySheetContext& context, bool withLanguageCache);
  CString Text(std::int32_t stringId);
  CString UnsetItemText();
  // The item's text, or nothing when it cannot be read.
  bool ReadItemText(const DRAWITEMSTRUCT& draw, CString& text) const;
  // The media combos' item text in their colours; false when the item's text cannot be read.
  bool DrawMediaItemText(const DRAWITEMSTRUCT& draw);
  const PrinterDescription& description() const { return *contextCopy_.description; }
  HINSTANCE resources() const { return contextCopy_.moduleInstance; }
  void SetIconOf(std::int32_t iconId);

  std::int32_t selection_ = 0;
  PropertySheetContext contextCopy_;
  PropertySheetContext* context_ = nullptr;  // whose language cache the texts use
  CQueueCapsParser parser_;
  std::int32_t controlId_ = 0;
  std::int32_t leadingItems_ = 0;
  std::int32_t itemCount_ = 0;
  std::int32_t defaultValue_ = 0;
  CWnd* iconStatic_ = nullptr;
  std::int32_t kind_ = 0;
};
