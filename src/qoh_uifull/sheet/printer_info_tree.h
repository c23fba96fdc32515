#pragma once
// The Basic page's read-only printer information tree (control 1322): the printer's state and the reasons
// it gave, each roll and tray with its state, size and medium, and the toner levels, drawn from what the
// page's last query brought. Its images, its two buttons (expand and collapse every item) and the memory of
// expanded items across a rebuild live here; no item can be selected.

#include <array>
#include <cstdint>
#include <span>

#include "backchannel_records.h"
#include "sheet/printer_query_state.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"

// Image indices of the tree's image list (the position of each bitmap in it).
enum PrinterInfoTreeImage : int {
  kTreeImageHost = 0,
  kTreeImageRoll = 1,
  kTreeImageRollUnusable = 2,
  kTreeImageTray = 3,
  kTreeImageTrayUnusable = 4,
  kTreeImageReady = 5,
  kTreeImageOffline = 6,
  kTreeImageError = 7,
  kTreeImageWarningReason = 8,
  kTreeImageErrorReason = 9,
  kTreeImageDetailKnown = 10,
  kTreeImageDetailUnknown = 11,
  kTreeImageDetailEmpty = 12,
  kTreeImageReadyWithReasons = 13,
};

// The bitmaps of the image list, in image-index order.
std::span<const std::int32_t> PrinterInfoTreeBitmaps();
// The image index of a bitmap; 0 for a bitmap the list does not hold.
int FindImageIndex(std::int32_t bitmapId);

// The toner levels as the tree shows them: an image per colour and the summary's image and text.
struct TonerSummary {
  std::array<int, 4> colourImages;  // cyan, yellow, black, magenta
  int summaryImage;
  std::int32_t summaryTextId;       // 0: none; "unknown", "Low" or "Empty cartridge"
};
TonerSummary GetTonerSummary(const PrinterStatusBlock& status);

// A roll's remaining length (centimetres, above 0) in whole metres or feet, rounded up.
std::int32_t RoundedRemainingLength(std::int32_t centimetres, bool metres);

class CPrinterInfoTree {
 public:
  // What the page answers to TVN_SELCHANGINGW: every selection is refused.
  static constexpr LRESULT RefuseSelection = 1;

  // Makes the image list once and gives it to the tree; the buttons get their icons.
  void InitTreeImages(CWnd& page, PropertySheetContext& context);
  // Appends the items for the query state to the tree (which the caller emptied).
  void Build(CWnd& page, PropertySheetContext& context, const PrinterQueryState& query);
  // Builds the tree again from scratch; root items that were expanded stay expanded when their text is the same.
  void Rebuild(CWnd& page, PropertySheetContext& context, const PrinterQueryState& query);
  // Every root item (and its first child) expanded; every root item collapsed.
  void ExpandAll(CWnd& page);
  void CollapseAll(CWnd& page);

  // The image index per toner colour (cyan, yellow, black, magenta) of the last tree built.
  const std::array<int, 4>& TonerImages() const { return tonerImages_; }

 private:
  struct RememberedItem {
    CString text;
    bool expanded = false;
  };
  static constexpr std::size_t kRememberedItems = 30;

  void RememberTreeExpansion(HWND tree);
  void RestoreTreeExpansion(HWND tree);

  CImageList images_;
  // The list refers to its bitmaps, which live as long as it does.
  std::array<CBitmap, 29> bitmaps_;
  std::array<RememberedItem, kRememberedItems> remembered_;
  std::size_t rememberedCount_ = 0;
  std::array<int, 4> tonerImages_{};
};
