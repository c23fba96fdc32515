#pragma once
// CMediaCombo: the media sources of the description (rolls, sheet trays, manual feed, defined media), each
// drawn with a small picture of its kind, after an optional leading "Automatic" item. Every item keeps the
// source entry it shows, so an entry left out for want of a name shifts no later item off its entry.

#include <vector>

#include "sheet/own_combo.h"

// Item data of a media source: the picture's resource id in bits 0-15, the mask by bit 30, 29 or 28, bit 31
// on the description's default source.
inline constexpr DWORD_PTR kRollMaskFlag = 0x40000000u;
inline constexpr DWORD_PTR kTrayMaskFlag = 0x20000000u;
inline constexpr DWORD_PTR kManualFeedMaskFlag = 0x10000000u;

class CMediaCombo : public COwnCombo {
 public:
  CMediaCombo();

  // selectedIndex points to the DEVMODE's CurPaperSource: entry index + 1, 0 for "Automatic".
  std::int32_t Initialize(PropertySheetContext* context, std::int32_t* selectedIndex, std::int32_t addAutomatic);
  // The first fill after the page opens (nothing to clear).
  std::int32_t Fill(PropertySheetContext* context, std::int32_t* selectedIndex, std::int32_t addAutomatic);
  void CopyContext(PropertySheetContext* context);

  // The selected source's number (its name read as a decimal number); 0 for "Automatic" or no selection.
  std::int32_t GetSelectedMediaNumber() const;
  // The selected source's name and kind; "0" and kind 3 for "Automatic" or no selection.
  void GetSelectedMedia(CString* name, std::int32_t* kind) const;
  BOOL IsSelectedMediaConstrained() const;
  // What CurPaperSource stores for the selection: entry index + 1, 0 for "Automatic" or no selection.
  std::int32_t GetSelectedPaperSource() const;

  // The item data of source entry `entry` with the printer's trays value.
  DWORD_PTR BuildMediaItem(std::int32_t entry, std::int32_t trays) const;

  std::int32_t mediaListed() const { return mediaListed_; }

  void DrawItem(LPDRAWITEMSTRUCT draw) override;

 private:
  std::int32_t FillSources(std::int32_t* selectedIndex, std::int32_t addAutomatic);
  std::int32_t PrinterTrays() const;
  // The source entry behind the selected item, or null for "Automatic" and no selection.
  const MediaDefinition* SelectedEntry() const;

  std::int32_t mediaListed_ = 1;
  std::vector<std::int32_t> itemEntries_;  // per item, its source entry; -1 for "Automatic"
};
