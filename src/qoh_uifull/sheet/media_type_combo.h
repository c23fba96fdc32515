#pragma once
// CMediaTypeCombo: the media types, from the description's fixed list or, on printers that report a media
// catalogue, from the catalogue, with a marker on the catalogue's media that are loaded in a feeder.

#include "backchannel_records.h"
#include "sheet/own_combo.h"

// Item data of a catalogue medium that is loaded in one of the printer's feeders.
inline constexpr DWORD_PTR kLoadedMediaFlag = 0x1000000u;
// The fold value of a media type that cannot be found.
inline constexpr std::int32_t kUnknownMediaFold = 4097;

class CMediaTypeCombo : public COwnCombo {
 public:
  CMediaTypeCombo();

  BOOL Initialize(PropertySheetContext* context, std::int32_t leadingItems, O_CFeedConfig* feeds);
  // Finds the DEVMODE's media type in the offered list, fills the combo and writes the selection back;
  // 0 when the printer's catalogue does not offer the medium the DEVMODE names.
  BOOL LoadFromSetting(PropertySheetContext* context, std::int32_t leadingItems, O_CFeedConfig* feeds);
  // Fills and selects; answers the selected media-type value (9999 for the leading item or a catalogue).
  std::int32_t FillTypes(std::int32_t selectedPosition, std::int32_t leadingItems);
  void CopyContext(PropertySheetContext* context);

  // Catalogue: 9999, and *name becomes the selected medium's name (left as it is for the leading item or
  // no selection). Description: the selected MTypeVal value, 9999 for the leading item or no selection.
  std::int32_t GetSelectedMediaType(CString* name) const;
  // The fold value of a media type by value from the description's list, else by name from the catalogue.
  std::int32_t GetMediaFold(std::int32_t value, const WCHAR* name) const;

  std::int32_t dynamic() const { return dynamic_; }

  void DrawItem(LPDRAWITEMSTRUCT draw) override;

 private:
  std::int32_t CatalogueCount() const;
  // The catalogue's media name and display name at the index; a missing one reads as empty.
  CString CatalogueKey(std::int32_t index) const;
  CString CatalogueDisplayName(std::int32_t index) const;
  // The catalogue index of the medium with exactly this name, or -1.
  std::int32_t FindInCatalogue(const CString& name) const;
  bool IsLoadedInFeeder(const CString& mediaName) const;
  CString MediaTypeText(std::int32_t index, DWORD_PTR& itemData);

  std::int32_t dynamic_ = 0;
  O_CFeedConfig* feeds_ = nullptr;
};
