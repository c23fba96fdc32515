/*
 * Fills an owner-drawn combo box with either the model's belt counts or its feed configurations,
 * and keeps the description and the Fill arguments so item texts can be rebuilt in the printer's
 * language. Each item's data holds its value, and the reported entry also gets the top bit, which
 * SelectedValue masks off and DrawItem reads to paint the marker.
 */
#include "finishing/device_combo.h"

#include <algorithm>
#include <iterator>

#include "entry/own_module.h"
#include "finishing/configuration_texts.h"
#include "settings/printer_description.h"
#include "sheet/combo_bitmaps_ids.h"
#include "sheet/combo_drawing.h"

namespace {

constexpr int kMarkerWidth = 14;
constexpr int kMarkerHeight = 10;
constexpr int kItemTextChars = 255;

// The description's feed configurations that its list can hold.
int FeedCount(const PrinterDescription& description) {
  // Bounds MaxNbOfFeeds to the array size, so a negative or oversized count never indexes past
  // FeedConfiguration.
  return std::clamp(description.MaxNbOfFeeds, 0, static_cast<std::int32_t>(std::size(description.FeedConfiguration)));
}

int FindValue(const CComboBox& combo, std::uint32_t value) {
  for (int i = 0; i < combo.GetCount(); ++i) {
    if (static_cast<std::uint32_t>(combo.GetItemData(i)) == value) return i;
  }
  return CB_ERR;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceCombo, CComboBox)
END_MESSAGE_MAP()

int CDeviceCombo::Fill(const PrinterDescription* description, std::int32_t configured, std::int32_t reported,
                       int kind, int languageIndex, HANDLE printer) {
  description_ = description;
  configured_ = configured;
  reported_ = reported;
  kind_ = kind;
  languageIndex_ = languageIndex;
  printer_ = printer;
  ResetContent();
  if (!description) return CB_ERR;
  // For belts, BeltNum 3 gives four items, 0 to 3, and a negative BeltNum gives none.
  const int count = kind == kBeltListKind ? std::max(description->BeltNum + 1, 0) : FeedCount(*description);
  for (int i = 0; i < count; ++i) {
    const bool belts = kind == kBeltListKind;
    // Feeds are added last entry first: with three configurations the items come from entries 2, 1
    // and 0.
    const int configuration = count - 1 - i;
    const std::u16string text = belts ? BeltItemText(i) : FeedItemText(configuration);
    if (text.empty()) continue;
    const auto value = static_cast<std::uint32_t>(belts ? i : description->FeedConfiguration[configuration]);
    const int index = AddString(text.c_str());
    if (index >= 0) SetItemData(index, value);
  }
  int selected = FindValue(*this, static_cast<std::uint32_t>(configured));
  // When no item holds the configured value, the model default is tried; if that is missing too,
  // SetCurSel(CB_ERR) leaves nothing selected and -1 is answered.
  if (selected == CB_ERR) selected = FindValue(*this, static_cast<std::uint32_t>(description->DefConfig));
  SetCurSel(selected);
  // A belt count of 0 is a real report, so belts are marked even then, while a feed report of 0
  // marks nothing.
  if (reported != 0 || kind == kBeltListKind) {
    const int marked = FindValue(*this, static_cast<std::uint32_t>(reported));
    if (marked != CB_ERR) SetItemData(marked, static_cast<std::uint32_t>(reported) | kReportedEntryBit);
  }
  return selected;
}

std::u16string CDeviceCombo::FeedItemText(int index) const {
  if (!description_ || index < 0 || index >= FeedCount(*description_)) return {};
  const auto value = static_cast<std::uint32_t>(description_->FeedConfiguration[index]);
  // Bits 16 to 30 are the rolls and the low 16 bits the trays, so 0x00020001 gives 2 rolls and 1
  // tray.
  return FeedConfigurationText(static_cast<int>((value >> 16) & 0x7FFF), static_cast<int>(value & 0xFFFF),
                               languageIndex_, printer_);
}

std::u16string CDeviceCombo::BeltItemText(int number) { return DecimalText(number); }

bool CDeviceCombo::SelectedValue(std::uint32_t* value) const {
  const int selected = GetCurSel();
  if (selected < 0) return false;
  *value = static_cast<std::uint32_t>(GetItemData(selected)) & ~kReportedEntryBit;
  return true;
}

void CDeviceCombo::DrawItem(LPDRAWITEMSTRUCT draw) {
  const int item = static_cast<int>(draw->itemID);
  // An item id of -1, as sent for an empty list, draws nothing.
  const int length = item < 0 ? CB_ERR : GetLBTextLen(item);
  if (length == CB_ERR) return;
  CString text;
  GetLBText(item, text);
  const std::u16string shown(text.GetString(), std::min(text.GetLength(), kItemTextChars));
  // The marker stands in the room before the text that the font's height and the dialog units leave.
  const int markerRoom = ComboTextLeft(draw->hDC);
  DrawComboItemText(*draw, markerRoom + 2, shown.c_str(), OwnComboItemColors(draw->itemState, FALSE));
  if (static_cast<std::uint32_t>(draw->itemData) & kReportedEntryBit) {
    const RECT& rect = draw->rcItem;
    // The marker is centred in the room and in the row: a room of 30 and a row from 0 to 20 give x
    // 10 and y 5.
    DrawMaskedPicture(draw->hDC, OwnModule(), IDB_DEFAULT_MARKER, IDB_DEFAULT_MARKER_MASK,
                      (markerRoom - kMarkerWidth) / 2 + 2, (rect.top + rect.bottom - kMarkerHeight) / 2, kMarkerWidth,
                      kMarkerHeight);
  }
}
