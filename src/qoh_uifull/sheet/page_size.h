#pragma once
// CPageSize: the one page-size list of a printer, complete after construction: the standard sizes that
// pass the series filter, the custom sizes shared by every user of the printer, the current user's own
// custom sizes and, when asked for, the standard media the printer reported. Sizes in thousandths of a
// millimetre. The list owns its entries.

#include <cstdint>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "sheet/page_size_entry.h"
#include "sheet/paper_series_filter.h"

struct PrinterDescription;
struct PropertySheetContext;

class CPageSize {
 public:
  // The context's printer and description; the filter and the printer-media choice of its DEVMODE.
  explicit CPageSize(PropertySheetContext* context);
  // Every series but Japan; no printer-reported sizes.
  explicit CPageSize(HANDLE printer);
  CPageSize(HANDLE printer, const std::int32_t* filter4, std::int32_t japan, std::int32_t withPrinterSizes,
            std::int32_t isoA, std::int32_t isoB);
  // The same with the caller's description of the printer, which gives the printer-reported sizes (and
  // the user's custom sizes their smallest width) without loading another.
  CPageSize(HANDLE printer, const std::int32_t* filter4, std::int32_t japan, std::int32_t withPrinterSizes,
            std::int32_t isoA, std::int32_t isoB, const PrinterDescription* description);

  std::int32_t GetCount() const;
  // Indexes outside the list answer 0 (an empty name, no copy).
  std::int32_t GetWidth(std::int32_t index) const;
  std::int32_t GetLength(std::int32_t index) const;
  std::int32_t GetSeriesFlag(std::int32_t index) const;
  std::u16string GetName(std::int32_t index) const;
  // Copies entry index into out; answers the number of entries.
  std::int32_t GetEntry(PageSizeEntry* out, std::int32_t index) const;
  // The index-th name of the printer's standard list with every series on but Japan.
  std::u16string GetStandardName(std::int32_t index) const;
  // 1 when an entry has both sides equal to these or exactly 1 mm apart, side by side.
  BOOL HasSize(std::int32_t width, std::int32_t length) const;
  // Appends the description's standard media that no entry has yet (series kPrinterMedia).
  void AddPrinterMediaSizes(const PrinterDescription& description);

  std::int32_t StandardCount() const { return standardCount_; }
  std::int32_t SharedCount() const { return sharedCount_; }
  std::int32_t LocalCount() const { return localCount_; }
  std::int32_t PrinterMediaCount() const { return printerMediaCount_; }

 private:
  void Build(const PaperSeriesFilter& filter, bool withPrinterSizes);
  void AddCustomSizes(const PrinterDescription* description);
  const PageSizeEntry* At(std::int32_t index) const;

  HANDLE printer_ = nullptr;
  const PrinterDescription* description_ = nullptr;  // the context's; null without one
  std::vector<PageSizeEntry> entries_;
  std::int32_t localCount_ = 0;
  std::int32_t standardCount_ = 0;
  std::int32_t printerMediaCount_ = 0;
  std::int32_t sharedCount_ = 0;
};
