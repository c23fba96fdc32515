#pragma once
// CDeviceCombo: the owner-drawn list of the configuration dialogs that offers the model's feed
// configurations (rolls and trays) or its belt counts, and marks with the printer marker the entry the
// printer reported at its last query.

#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "ui/afxwin.h"

struct PrinterDescription;

inline constexpr int kFeedListKind = 23;
inline constexpr int kBeltListKind = 22;
// The item value's bit that marks the reported entry; readers mask it off.
inline constexpr std::uint32_t kReportedEntryBit = 0x80000000u;

class CDeviceCombo : public CComboBox {
 public:
  // Fills the list once: feed configurations in reverse order of the description's list (kind 23), or
  // the belt counts 0 to "BeltNum" (kind 22). Selects the configured value, else the model's "DefConfig";
  // marks the reported value (feeds only when the printer reported some). Answers the selected index, -1
  // for none. The description is borrowed: it outlives the list.
  int Fill(const PrinterDescription* description, std::int32_t configured, std::int32_t reported, int kind,
           int languageIndex, HANDLE printer);

  // The text of the description's feed configuration number `index`.
  std::u16string FeedItemText(int index) const;
  static std::u16string BeltItemText(int number);

  // The selected item's value without the mark; nothing without a selection.
  bool SelectedValue(std::uint32_t* value) const;

  // Overrides without the keyword: the message map's declaration carries none.
  void DrawItem(LPDRAWITEMSTRUCT draw);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  const PrinterDescription* description_ = nullptr;
  std::int32_t configured_ = 0;
  std::int32_t reported_ = 0;
  int kind_ = kFeedListKind;
  int languageIndex_ = 0;
  HANDLE printer_ = nullptr;
};
