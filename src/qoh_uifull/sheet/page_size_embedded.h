#pragma once
// CPageSizeEmbedded: the standard page sizes of a printer, as its definition file names them (or the
// built-in list when the file names none), filtered by paper series. Every query reads the definition
// again (from the kept definition while its file is unchanged, with the sizes built from it), so callers
// build one for a decision and ask it once or twice.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"
#include "sheet/page_size_entry.h"
#include "sheet/paper_series_filter.h"

struct PropertySheetContext;

// The most standard sizes a definition can name; a larger count is cut to it.
inline constexpr std::int32_t kStandardPageSizeCapacity = 40;

class CPageSizeEmbedded {
 public:
  // The description's series filter and the context's printer.
  CPageSizeEmbedded(PropertySheetContext* context, HWND owner);
  // The filter from the block {Iso, Ansi, Archi, Jis} and the three flags; no context.
  CPageSizeEmbedded(HANDLE printer, const std::int32_t* filter4, std::int32_t japan, std::int32_t isoA,
                    std::int32_t isoB);

  // The number of sizes that pass the filter.
  std::int32_t GetCount();
  // The name of the index-th size that passes; empty when there is none.
  void GetName(std::u16string* name, std::int32_t index);
  // Copies every passing size into `array` (room for kStandardPageSizeCapacity, or null) and the
  // index-th one into `one` (or null); answers the number that pass.
  std::int32_t CopySizes(PageSizeEntry* array, PageSizeEntry* one, std::int32_t index);
  // 0 when a loaded size, passing or not, has the name (letters compared without regard to case); else 1.
  BOOL IsNameFree(std::u16string_view name);
  // Tells the user that a standard size has the name: an error box owned by the owner window, in the
  // language of the context's DEVMODE (the texts stay empty without a context).
  void ShowNameExistsError();

 private:
  void Load();

  std::vector<PageSizeEntry> loaded_;
  PaperSeriesFilter filter_;
  HANDLE printer_ = nullptr;
  PropertySheetContext* context_ = nullptr;
  HWND owner_ = nullptr;
};
