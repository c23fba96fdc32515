/*
 * Provides the shared base of the sheet's owner-drawn combos. It keeps its own copy of the sheet
 * context, which the parser is pointed at. FillOptions lists the parser's options for controlId_
 * and kind_, optionally after a leading "unset" item. Each option's item data holds its value,
 * plus kDefaultOptionFlag when it is the default. The selection comes from the caller's setting,
 * falling back to the leading item or the default, and the setting is updated to match. The
 * getters strip the flag, UpdateIcon shows the selected option's picture in iconStatic_, and
 * DrawItem marks default options.
 */
#include "sheet/own_combo.h"

#include "entry/translated_string.h"
#include "sheet/combo_bitmaps_ids.h"
#include "sheet/combo_drawing.h"

namespace {

// Control 1000 holds the options of every kind-13 combo.
constexpr std::int32_t kRotationOptionsControl = 1000;
constexpr UINT kUseAnyMediaTypeText = 3219;
constexpr int kDefaultMarkerWidth = 14;
constexpr int kDefaultMarkerHeight = 10;

// Example: an option of value 5 that is the default reads back as 5.
std::int32_t OptionValueOf(DWORD_PTR itemData) {
  return static_cast<std::int32_t>(itemData & ~kDefaultOptionFlag);
}

}  // namespace

// Model codes whose printers report a media catalogue.
bool IsCatalogueModel(std::int32_t modelCode) {
  switch (modelCode) {
    case 18:
    case 26:
    case 28:
    case 29:
    case 30:
      return true;
    default:
      return false;
  }
}

// Copies the context field by field; the language module only when asked, and the parser is
// re-pointed at the copy every time.
void COwnCombo::RefreshContextCopy(const PropertySheetContext& context, bool withLanguageCache) {
  contextCopy_.devMode = context.devMode;
  contextCopy_.printer = context.printer;
  contextCopy_.description = context.description;
  contextCopy_.moduleInstance = context.moduleInstance;
  if (withLanguageCache) contextCopy_.languageModule = context.languageModule;
  parser_.SetContext(&contextCopy_);
}

void COwnCombo::SetContext(PropertySheetContext* context) { RefreshContextCopy(*context, false); }

// Unlike Initialize, it keeps the caller's context in context_, so Text uses that context's
// language module. It also does not clear earlier items.
std::int32_t COwnCombo::InitializeForControl(PropertySheetContext* context, std::int32_t* setting,
                                             std::int32_t addUnset, std::int32_t kind, std::int32_t controlId) {
  RefreshContextCopy(*context, false);
  context_ = context;
  controlId_ = controlId;
  kind_ = kind;
  return FillOptions(setting, addUnset);
}

std::int32_t COwnCombo::InitializeWithId(PropertySheetContext* context, std::int32_t* setting, std::int32_t addUnset,
                                         std::int32_t kind) {
  return InitializeForControl(context, setting, addUnset, kind, GetDlgCtrlID());
}

std::int32_t COwnCombo::InitializeWithIcon(CWnd* iconStatic, PropertySheetContext* context, std::int32_t* setting,
                                           std::int32_t addUnset, std::int32_t kind, std::int32_t controlId) {
  iconStatic_ = iconStatic;
  return InitializeForControl(context, setting, addUnset, kind, controlId);
}

std::int32_t COwnCombo::InitializeWithIconAndId(CWnd* iconStatic, PropertySheetContext* context,
                                                std::int32_t* setting, std::int32_t addUnset, std::int32_t kind) {
  iconStatic_ = iconStatic;
  return InitializeWithId(context, setting, addUnset, kind);
}

// Keeps the current controlId_, clears the list and answers 1 whatever FillOptions finds.
std::int32_t COwnCombo::Initialize(PropertySheetContext* context, std::int32_t* setting, std::int32_t addUnset,
                                   std::int32_t kind) {
  RefreshContextCopy(*context, false);
  kind_ = kind;
  Clear();
  FillOptions(setting, addUnset);
  return 1;
}

void COwnCombo::Clear() {
  while (GetCount() > 0) DeleteString(0);
}

CString COwnCombo::Text(std::int32_t stringId) {
  CString text;
  PropertySheetContext* texts = context_ ? context_ : &contextCopy_;
  // Without a DEVMODE the language index is 0.
  const int language = contextCopy_.devMode ? contextCopy_.devMode->LanguageIndex : 0;
  LoadTranslatedString(text, static_cast<UINT>(stringId), language, contextCopy_.printer, &texts->languageModule);
  return text;
}

CString COwnCombo::UnsetItemText() {
  // Catalogue models' media-type combos say "use any media type"; every other combo shows the
  // string whose id is the description's QueueDef.
  if (kind_ == kMediaTypeOptionKind && IsCatalogueModel(description().DrVer)) return Text(kUseAnyMediaTypeText);
  return Text(description().QueueDef);
}

std::int32_t COwnCombo::FillOptions(std::int32_t* setting, std::int32_t addUnset) {
  // The leading item is dropped when the parser reports a printer default for this control,
  // whatever addUnset asks.
  leadingItems_ = parser_.HasPrinterDefaultValue(controlId_) ? 0 : addUnset;
  itemCount_ = parser_.GetOptionCount(controlId_, kind_);
  EnableWindow(itemCount_ != 0);
  if (itemCount_ == 0) return 0;

  // Rotation combos take their default from RotDef and their options from control 1000; all others
  // use controlId_ for both.
  defaultValue_ = kind_ == kRotationOptionKind ? description().RotDef : parser_.GetDefaultOption(controlId_);
  selection_ = 0;
  if (leadingItems_) SetItemData(AddString(UnsetItemText()), kUnsetOption);

  const std::int32_t optionsControl = kind_ == kRotationOptionKind ? kRotationOptionsControl : controlId_;
  std::int32_t defaultPosition = 0;
  bool settingOffered = false;
  for (std::int32_t i = 0; i < itemCount_; ++i) {
    std::int32_t value = 0;
    const std::int32_t textId = parser_.GetOptionAt(optionsControl, i, &value);
    AddString(Text(textId));
    DWORD_PTR data = static_cast<std::uint32_t>(value);
    const std::int32_t position = leadingItems_ + i;
    // Every option equal to the default gets the flag, but the last one sets defaultPosition;
    // likewise the last match to *setting is selected.
    if (value == defaultValue_) {
      data |= kDefaultOptionFlag;
      defaultPosition = position;
    }
    if (value == *setting) {
      selection_ = position;
      settingOffered = true;
    }
    SetItemData(position, data);
  }
  // Example: a setting of 7 that is not offered, with the default at index 2 and a leading item,
  // selects position 3 and rewrites *setting to the default. An unset setting with a leading item
  // selects the leading item instead.
  if (!settingOffered) {
    if (leadingItems_ && *setting == kUnsetOption) {
      selection_ = 0;
    } else {
      selection_ = defaultPosition;
      *setting = defaultValue_;
    }
  }
  SetCurSel(selection_);
  // From here itemCount_, like the return value, includes the leading item.
  itemCount_ += leadingItems_;
  if (iconStatic_) UpdateIcon();
  return itemCount_;
}

std::int32_t COwnCombo::GetSelectedValue() const {
  const int selected = GetCurSel();
  // An empty list, no selection and the leading item all answer kUnsetOption.
  if (GetCount() == 0 || selected < 0 || (leadingItems_ && selected == 0)) return kUnsetOption;
  return OptionValueOf(GetItemData(selected));
}

// Removes only the first item with that value. If it was selected, the selection moves to position
// 0 and the setting becomes unset.
void COwnCombo::RemoveValue(std::int32_t value, std::int32_t* setting) {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (OptionValueOf(GetItemData(i)) != value) continue;
    const bool wasSelected = GetCurSel() == i;
    DeleteString(static_cast<UINT>(i));
    if (wasSelected) {
      SetCurSel(0);
      *setting = kUnsetOption;
    }
    return;
  }
}

// Picks the first flagged item unless the description sets NoDefaultSelect; otherwise, or without
// a flagged item, position 0.
std::int32_t COwnCombo::SelectDefault() {
  selection_ = 0;
  itemCount_ = GetCount();
  if (!description().NoDefaultSelect) {
    for (int i = 0; i < itemCount_; ++i) {
      if (GetItemData(i) & kDefaultOptionFlag) {
        selection_ = i;
        break;
      }
    }
  }
  SetCurSel(selection_);
  UpdateIcon();
  return selection_;
}

void COwnCombo::SetIconOf(std::int32_t iconId) {
  if (!iconStatic_) return;
  // Only the low 16 bits name the icon resource; an id of 0 or less clears the icon.
  HICON icon = iconId > 0 ? LoadIconW(resources(), MAKEINTRESOURCEW(iconId & 0xFFFF)) : nullptr;
  iconStatic_->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon));
}

void COwnCombo::UpdateIcon() {
  const std::int32_t iconId = parser_.GetOptionIcon(controlId_, GetSelectedValue());
  if (iconId > 0) SetIconOf(iconId);  // rows without a picture answer -1
}

void COwnCombo::ShowOptionIcon(std::int32_t controlId, std::int32_t value) {
  SetIconOf(parser_.GetOptionIcon(controlId, value));
}

void COwnCombo::ShowSingleEntry() {
  SetItemData(AddString(UnsetItemText()), kUnsetOption);
  SetCurSel(0);
}

bool COwnCombo::ReadItemText(const DRAWITEMSTRUCT& draw, CString& text) const {
  // The item id is -1 when there is no item to draw, and a negative text length means the id names
  // no item.
  if (static_cast<int>(draw.itemID) < 0 || GetLBTextLen(static_cast<int>(draw.itemID)) < 0) return false;
  GetLBText(static_cast<int>(draw.itemID), text);
  return true;
}

bool COwnCombo::DrawMediaItemText(const DRAWITEMSTRUCT& draw) {
  CString text;
  if (!ReadItemText(draw, text)) return false;
  // Without a DEVMODE the ticket counts as unavailable.
  const BOOL ticketAvailable = contextCopy_.devMode && contextCopy_.devMode->TicketAv != 0;
  DrawComboItemText(draw, ComboTextLeft(draw.hDC) + 2, text,
                    MediaComboItemColors(draw.itemState, description().TicDis != 0, ticketAvailable));
  return true;
}

void COwnCombo::DrawItem(LPDRAWITEMSTRUCT draw) {
  CString text;
  if (!ReadItemText(*draw, text)) return;
  const int textLeft = ComboTextLeft(draw->hDC);
  DrawComboItemText(*draw, textLeft, text, OwnComboItemColors(draw->itemState, description().TicDis != 0));
  // The marker is drawn only when the description sets SDefIcon and the item carries the default
  // flag; a disabled item gets the disabled picture.
  if (!description().SDefIcon || !(draw->itemData & kDefaultOptionFlag)) return;
  const UINT image = (draw->itemState & ODS_DISABLED) ? IDB_DEFAULT_MARKER_DISABLED : IDB_DEFAULT_MARKER;
  const RECT& item = draw->rcItem;
  // Example: a text left of 20 puts the 14-pixel marker at x 4, centred in the space before the
  // text.
  DrawMaskedPicture(draw->hDC, resources(), image, IDB_DEFAULT_MARKER_MASK, (textLeft - kDefaultMarkerWidth) / 2 + 1,
                    (item.top + item.bottom - kDefaultMarkerHeight) / 2, kDefaultMarkerWidth, kDefaultMarkerHeight);
}
