/*
 * Lists the description's media sources in an owner-drawn combo, optionally after a leading
 * "Automatic" item, and answers which source the user picked. The combo works on its own context
 * copy, which CopyContext refreshes (with the language module) before each fill. FillSources gives
 * each item its data from BuildMediaItem: a picture id, a mask flag and possibly the default flag.
 * It also records in itemEntries_ the source entry behind each position. The selection getters map
 * the current position back through itemEntries_, and DrawItem draws the item's text and then the
 * picture its data names.
 */
#include "sheet/media_combo.h"

#include "settings/number_text.h"
#include "settings/registry_operations.h"
#include "sheet/combo_bitmaps_ids.h"
#include "sheet/combo_drawing.h"

namespace {

constexpr std::int32_t kAutomaticText = 7000;
constexpr int kPictureSide = 16;
// The model whose combo gives its pictures less room before them.
constexpr std::int32_t kNarrowPictureModel = 21;

// Values of a source's MSrcType, as BuildMediaItem tells the kinds apart.
enum MediaSourceKind : std::int32_t { kSheetTray = 0, kRoll = 1, kManualFeed = 2, kDefinedMedia = 3 };

constexpr DWORD_PTR kTrayItem = kTrayMaskFlag | IDB_MEDIA_TRAY;
constexpr DWORD_PTR kRollItem = kRollMaskFlag | IDB_MEDIA_ROLL;
constexpr DWORD_PTR kManualFeedItem = kManualFeedMaskFlag | IDB_MEDIA_MANUAL_FEED;

// Picks the mask from whichever kind flag is set, testing roll, then tray, then manual feed; data
// with no flag, such as the "Automatic" item's 0, gets 0.
UINT MaskOf(DWORD_PTR itemData) {
  if (itemData & kRollMaskFlag) return IDB_MEDIA_ROLL_MASK;
  if (itemData & kTrayMaskFlag) return IDB_MEDIA_TRAY_MASK;
  if (itemData & kManualFeedMaskFlag) return IDB_MEDIA_MANUAL_FEED_MASK;
  return 0;
}

}  // namespace

// Text() reads its language module through context_, so pointing it at the copy makes the texts
// follow the language module that CopyContext refreshes.
CMediaCombo::CMediaCombo() { context_ = &contextCopy_; }

void CMediaCombo::CopyContext(PropertySheetContext* context) { RefreshContextCopy(*context, true); }

// Clears the list before filling. Like Fill, it answers the description's source count, not the
// number of combo items, which differs when "Automatic" is added or unnamed sources are left out.
std::int32_t CMediaCombo::Initialize(PropertySheetContext* context, std::int32_t* selectedIndex,
                                     std::int32_t addAutomatic) {
  CopyContext(context);
  Clear();
  return FillSources(selectedIndex, addAutomatic);
}

std::int32_t CMediaCombo::Fill(PropertySheetContext* context, std::int32_t* selectedIndex,
                               std::int32_t addAutomatic) {
  CopyContext(context);
  return FillSources(selectedIndex, addAutomatic);
}

// Answers 0 when the description has no MedSource or the feeder options cannot be read; the other
// values read with it are not used.
std::int32_t CMediaCombo::PrinterTrays() const {
  std::int32_t trays = 0;
  if (!description().MedSource) return trays;
  std::int32_t rolls = 0;
  std::int32_t secondWord = 0;
  std::int32_t manualFeed = 0;
  CRegistryOperations store(contextCopy_.printer);
  if (!store.ReadFeedersOptions(&trays, &rolls, &secondWord, &manualFeed)) trays = 0;
  return trays;
}

// Example: a roll entry that is the description's MSrcDef gives kRollMaskFlag | IDB_MEDIA_ROLL |
// kDefaultOptionFlag. A defined-media entry gets the roll picture only when the printer reports no
// trays; otherwise, like an unknown kind, it gets 0 and draws no picture.
DWORD_PTR CMediaCombo::BuildMediaItem(std::int32_t entry, std::int32_t trays) const {
  DWORD_PTR data = 0;
  switch (description().MediaList[entry].MSrcType) {
    case kSheetTray:
      data = kTrayItem;
      break;
    case kRoll:
      data = kRollItem;
      break;
    case kManualFeed:
      data = kManualFeedItem;
      break;
    case kDefinedMedia:
      data = trays == 0 ? kRollItem : 0;
      break;
    default:
      break;
  }
  // The default flag goes only onto data that names a picture, so data 0 keeps meaning "no
  // picture" to DrawItem.
  if (data != 0 && entry == description().MSrcDef) data |= kDefaultOptionFlag;
  return data;
}

std::int32_t CMediaCombo::FillSources(std::int32_t* selectedIndex, std::int32_t addAutomatic) {
  PrinterDescription& source = *contextCopy_.description;
  leadingItems_ = addAutomatic;
  itemCount_ = source.MSrcNum;
  // Without a media list the count is forced to 0 in the shared description too, so
  // SelectedEntry's bound check on MSrcNum rejects every entry.
  if (!source.MediaList) {
    itemCount_ = 0;
    source.MSrcNum = 0;
  }
  itemEntries_.clear();
  EnableWindow(itemCount_ > 0);
  // An empty list leaves the combo disabled, marks mediaListed_ as 0 and keeps whatever strings it
  // already had.
  if (itemCount_ <= 0) {
    mediaListed_ = 0;
    return 0;
  }
  selection_ = 0;
  if (addAutomatic) {
    SetItemData(AddString(Text(kAutomaticText)), 0);
    itemEntries_.push_back(-1);
  }
  // Read once per fill, since every defined-media entry needs the same value.
  const std::int32_t trays = PrinterTrays();
  for (std::int32_t i = 0; i < itemCount_; ++i) {
    const CString text = parser_.GetMediaSourceText(i);
    if (text.IsEmpty()) continue;  // a source without a name is left out
    const int position = AddString(text);
    SetItemData(position, BuildMediaItem(i, trays));
    itemEntries_.push_back(i);
    // The match is by entry index but the selection is the item's position. With "Automatic" and
    // *selectedIndex 3, entry 2 is chosen even if it lands at position 2 because an earlier source
    // had no name. If the wanted entry was left out, the selection stays at the first item.
    if (i == *selectedIndex - addAutomatic) selection_ = position;
  }
  SetCurSel(selection_);
  return itemCount_;
}

// Goes through itemEntries_ because positions and entries differ once an entry is skipped. The
// entry is checked against MSrcNum and MediaList as they stand at the time of the call.
const MediaDefinition* CMediaCombo::SelectedEntry() const {
  const int selected = GetCurSel();
  if (selected < 0 || static_cast<std::size_t>(selected) >= itemEntries_.size()) return nullptr;
  const std::int32_t entry = itemEntries_[static_cast<std::size_t>(selected)];
  if (entry < 0 || entry >= description().MSrcNum || !description().MediaList) return nullptr;
  return &description().MediaList[entry];
}

std::int32_t CMediaCombo::GetSelectedMediaNumber() const {
  const MediaDefinition* entry = SelectedEntry();
  if (!entry) return 0;
  return TextToInt(entry->Name, 10);
}

void CMediaCombo::GetSelectedMedia(CString* name, std::int32_t* kind) const {
  const MediaDefinition* entry = SelectedEntry();
  *name = entry ? CString(entry->Name) : CString(u"0");
  *kind = entry ? entry->MSrcType : kDefinedMedia;
}

BOOL CMediaCombo::IsSelectedMediaConstrained() const {
  const MediaDefinition* entry = SelectedEntry();
  return entry && entry->MSrcConstraint == 1;
}

// Example: "Automatic" is stored as -1 and so answers 0; an item showing entry 4 answers 5.
std::int32_t CMediaCombo::GetSelectedPaperSource() const {
  const int selected = GetCurSel();
  if (selected < 0 || static_cast<std::size_t>(selected) >= itemEntries_.size()) return 0;
  return itemEntries_[static_cast<std::size_t>(selected)] + 1;
}

// The text is drawn first; an unreadable item stops the call, and data 0 ("Automatic" or a kind
// without a picture) stops it after the text.
void CMediaCombo::DrawItem(LPDRAWITEMSTRUCT draw) {
  if (!DrawMediaItemText(*draw)) return;
  if (draw->itemData == 0) return;
  // Example: a text height of 20 gives room 2, so x is 6, or 4 on the narrow-picture model; an
  // item from 0 to 20 puts the 16-pixel picture's top at 2.
  const int room = (ComboTextHeight(draw->hDC) - kPictureSide) / 2;
  const int x = room + (description().DrVer == kNarrowPictureModel ? 2 : 4);
  const RECT& item = draw->rcItem;
  DrawMaskedPicture(draw->hDC, resources(), static_cast<UINT>(draw->itemData & 0xFFFF), MaskOf(draw->itemData), x,
                    (item.top + item.bottom - kPictureSide) / 2, kPictureSide, kPictureSide);
}
