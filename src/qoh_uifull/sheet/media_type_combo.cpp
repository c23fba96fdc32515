/*
 * Offers media types in an owner-drawn combo, either from the description's fixed list (MTypeNum
 * values in MTypeVal, at most 40) or, when MediaDyn is 1, from the printer's media catalogue.
 * LoadFromSetting finds the DEVMODE's current medium in the offered list and writes a checked name
 * back into the DEVMODE's MediaDyn. It then fills the list through FillTypes and stores the
 * resulting value in MediaType. In catalogue mode, items whose medium sits in one of the feeders
 * passed as feeds_ carry kLoadedMediaFlag, which DrawItem shows as a marker. The getters turn the
 * combo position back into a list index by subtracting leadingItems_.
 */
#include "sheet/media_type_combo.h"

#include <algorithm>
#include <cstring>

#include "sheet/combo_bitmaps_ids.h"
#include "sheet/combo_drawing.h"

namespace {

constexpr const char16_t* kMediaNotFoundText = u"not found media";
constexpr int kMarkerWidth = 14;
constexpr int kMarkerHeight = 10;
// The DEVMODE's media-type name: 127 characters and a terminating zero.
constexpr std::size_t kMediaNameCapacity = 128;

// Copies at most 127 characters and zero-fills the rest of the 128-character field, so the name is
// always terminated. A 5-character name leaves 123 zeros, and an empty name clears the field.
void StoreMediaName(DriverDevMode& devMode, const CString& name) {
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(name.GetLength()), kMediaNameCapacity - 1);
  std::memcpy(devMode.MediaDyn, name.GetString(), length * sizeof(char16_t));
  std::fill(devMode.MediaDyn + length, devMode.MediaDyn + kMediaNameCapacity, u'\0');
}

}  // namespace

CMediaTypeCombo::CMediaTypeCombo() { context_ = &contextCopy_; }

void CMediaTypeCombo::CopyContext(PropertySheetContext* context) {
  RefreshContextCopy(*context, true);
  // A new context starts with no counted items until the next fill sets the count.
  itemCount_ = 0;
}

BOOL CMediaTypeCombo::Initialize(PropertySheetContext* context, std::int32_t leadingItems, O_CFeedConfig* feeds) {
  Clear();
  return LoadFromSetting(context, leadingItems, feeds);
}

// Answers 0 without a key array, and a negative reported count also gives 0.
std::int32_t CMediaTypeCombo::CatalogueCount() const {
  return description().AcqMediaKeys ? std::max(description().AcqMediaCount, 0) : 0;
}

CString CMediaTypeCombo::CatalogueKey(std::int32_t index) const {
  const char16_t* key = description().AcqMediaKeys ? description().AcqMediaKeys[index] : nullptr;
  return key ? CString(key) : CString();
}

CString CMediaTypeCombo::CatalogueDisplayName(std::int32_t index) const {
  const char16_t* name = description().AcqMediaNames ? description().AcqMediaNames[index] : nullptr;
  return name ? CString(name) : CString();
}

// Compares whole names exactly; an empty name matches nothing, and with duplicate keys the first
// index wins.
std::int32_t CMediaTypeCombo::FindInCatalogue(const CString& name) const {
  if (name.IsEmpty()) return -1;
  const std::int32_t count = CatalogueCount();
  for (std::int32_t j = 0; j < count; ++j) {
    if (CatalogueKey(j) == name) return j;
  }
  return -1;
}

// Walks feederTotal feeder entries, skips feeders with no medium and stops at the first one whose
// media-type name equals the catalogue key.
bool CMediaTypeCombo::IsLoadedInFeeder(const CString& mediaName) const {
  if (!feeds_ || mediaName.IsEmpty()) return false;
  const FeederEntry* feeders = feeds_->feederEntries.get();
  if (!feeders) return false;
  for (std::int32_t i = 0; i < feeds_->feederTotal; ++i) {
    const MediaEntry* media = feeders[i].media.get();
    if (media && mediaName == CString(media->mediaTypeName)) return true;
  }
  return false;
}

CString CMediaTypeCombo::MediaTypeText(std::int32_t index, DWORD_PTR& itemData) {
  itemData = 0;
  const std::int32_t model = description().DrVer;
  // The catalogue text and the loaded marker are used only for catalogue models in catalogue mode
  // with at least one entry. Every other case takes the parser's per-model text and item data 0.
  if (IsCatalogueModel(model) && dynamic_ && CatalogueCount() >= 1) {
    if (IsLoadedInFeeder(CatalogueKey(index))) itemData = kLoadedMediaFlag;
    return CatalogueDisplayName(index);
  }
  switch (model) {
    case 22:
    case 27:
      return parser_.GetMediaTypeTextModel22(index, nullptr);
    case 23:
      return parser_.GetMediaTypeTextModel23(index, nullptr);
    case 25:
      return parser_.GetMediaTypeTextModel25(index, nullptr);
    default:
      return parser_.GetMediaTypeText(index, nullptr);
  }
}

std::int32_t CMediaTypeCombo::FillTypes(std::int32_t selectedPosition, std::int32_t leadingItems) {
  leadingItems_ = leadingItems;
  // The count comes from the catalogue when MediaDyn is 1, otherwise from MTypeNum kept within
  // 0..40.
  itemCount_ = description().MediaDyn == 1 ? CatalogueCount() : std::clamp(description().MTypeNum, 0, 40);
  selection_ = 0;
  // The leading item's text is the string whose id is the description's MedName, with data 0, so
  // it draws no marker.
  if (leadingItems_) SetItemData(AddString(Text(description().MedName)), 0);
  for (std::int32_t i = 0; i < itemCount_; ++i) {
    // The selection is set before the text is known, so an entry shown as the placeholder can
    // still be selected. Every index adds exactly one item, so with selectedPosition 3 and one
    // leading item, index 2 at position 3 is selected.
    if (i == selectedPosition - leadingItems_) selection_ = leadingItems_ + i;
    DWORD_PTR data = 0;
    const CString text = MediaTypeText(i, data);
    if (text.IsEmpty()) {
      // The placeholder keeps each later item at its index plus leadingItems_.
      AddString(kMediaNotFoundText);
      continue;
    }
    SetItemData(AddString(text), data);
  }
  SetCurSel(selection_);
  // Position 0 and catalogue mode answer kUnsetOption; otherwise the answer is the MTypeVal of the
  // selected index.
  if (selection_ == 0 || dynamic_) return kUnsetOption;
  return description().MTypeVal[selection_ - leadingItems_];
}

BOOL CMediaTypeCombo::LoadFromSetting(PropertySheetContext* context, std::int32_t leadingItems,
                                      O_CFeedConfig* feeds) {
  CopyContext(context);
  if (description().MediaDyn == 1) dynamic_ = 1;
  feeds_ = feeds;
  DriverDevMode& devMode = *contextCopy_.devMode;
  std::int32_t position = 0;
  BOOL result = TRUE;
  const CString name(devMode.MediaDyn);
  // Fixed list: the first MTypeVal equal to the DEVMODE's MediaType gives the position; no match
  // leaves position 0.
  if (!dynamic_) {
    const std::int32_t count = std::clamp(description().MTypeNum, 0, 40);
    for (std::int32_t j = 0; j < count; ++j) {
      if (description().MTypeVal[j] == devMode.MediaType) {
        position = j + leadingItems;
        break;
      }
    }
  } else if (!name.IsEmpty() || devMode.MediaType != kUnsetOption) {
    const CString wanted = name.IsEmpty() ? CQueueCapsParser::FindMediaTypeKey(devMode.MediaType) : name;
    devMode.MediaType = kUnsetOption;
    const std::int32_t found = FindInCatalogue(wanted);
    if (found >= 0 && found + leadingItems != 0) {
      position = found + leadingItems;
      StoreMediaName(devMode, CatalogueKey(found));
    } else {
      StoreMediaName(devMode, CString());
      result = FALSE;
    }
  }
  // In catalogue mode FillTypes always answers kUnsetOption, so MediaType stays unset and the
  // medium is known only by its name.
  devMode.MediaType = FillTypes(position, leadingItems);
  return result;
}

std::int32_t CMediaTypeCombo::GetSelectedMediaType(CString* name) const {
  const int selected = GetCurSel();
  // The leading item counts as no entry, so it never writes a name and always answers
  // kUnsetOption.
  const bool entrySelected = selected >= 0 && selected >= leadingItems_ && selected < GetCount();
  const std::int32_t index = selected - leadingItems_;
  if (dynamic_) {
    if (entrySelected && index < CatalogueCount()) *name = CatalogueKey(index);
    return kUnsetOption;
  }
  if (!entrySelected || index >= std::min(description().MTypeNum, 40)) return kUnsetOption;
  return description().MTypeVal[index];
}

std::int32_t CMediaTypeCombo::GetMediaFold(std::int32_t value, const WCHAR* name) const {
  // A non-negative value is looked up in the fixed list, except kUnsetOption when there is a
  // leading item. Negative values and that case look up the name in the catalogue's flags instead.
  // Either search answers kUnknownMediaFold when it finds nothing.
  if (value >= 0 && !(value == kUnsetOption && leadingItems_)) {
    const std::int32_t count = std::clamp(description().MTypeNum, 0, 40);
    for (std::int32_t j = 0; j < count; ++j) {
      if (description().MTypeVal[j] == value) return description().MediaFold[j];
    }
    return kUnknownMediaFold;
  }
  const std::int32_t found = FindInCatalogue(name ? CString(name) : CString());
  if (found < 0 || !description().AcqMediaFlags) return kUnknownMediaFold;
  return description().AcqMediaFlags[found];
}

// Any non-zero item data draws the loaded-media marker, centred vertically and placed in the space
// left of the text.
void CMediaTypeCombo::DrawItem(LPDRAWITEMSTRUCT draw) {
  if (!DrawMediaItemText(*draw)) return;
  if (draw->itemData == 0) return;
  const RECT& item = draw->rcItem;
  DrawMaskedPicture(draw->hDC, resources(), IDB_LOADED_MEDIA_MARKER, IDB_LOADED_MEDIA_MARKER_MASK,
                    (ComboTextHeight(draw->hDC) - kMarkerWidth) / 2 + 2, (item.top + item.bottom - kMarkerHeight) / 2,
                    kMarkerWidth, kMarkerHeight);
}
