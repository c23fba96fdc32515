#pragma once
// The fold programs of the integrated folder's page: fetched from the printer's controller at every
// initialisation of the page's dialog and kept, as one collection, until the next fetch or the page's end.

#include <string_view>

#include "base/wintypes.h"
#include "finishing/fold_templates.h"

class CWnd;

class FoldProgramDownload {
 public:
  FoldProgramDownload() = default;
  ~FoldProgramDownload();
  FoldProgramDownload(const FoldProgramDownload&) = delete;
  FoldProgramDownload& operator=(const FoldProgramDownload&) = delete;

  // Starts from an empty list and fills it with the programs of the printer's controller. A printer without a
  // host is not asked and shows nothing; a failed download leaves the list empty and shows a warning owned by
  // `owner`, in the settings' language (`languageSlot` is the page's language-DLL slot).
  void RetrieveFoldPrograms(CWnd& owner, HANDLE printer, int languageIndex, HMODULE* languageSlot);
  // Replaces the list by the programs of the answer text; a text without programs, or no XML, gives none.
  void LoadFoldPrograms(std::u16string_view text);
  void ReleaseFoldPrograms();

  // The list's programs, valid until the next load or release; null with a count of 0 when there are none.
  IFoldTemplate* const* Templates() const { return templates_; }
  int Count() const { return count_; }

 private:
  IFoldTemplates* collection_ = nullptr;
  IFoldTemplate* const* templates_ = nullptr;
  int count_ = 0;
};
