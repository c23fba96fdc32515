/*
 * Merges the sizes read from a file into the shared and local lists in two passes over the first
 * `count` entries. The first pass makes each record whole, checks it against the target's limits
 * and marks it Accepted or Rejected, then shows one validity warning if any was rejected. The
 * second pass merges each size that is not rejected, matching by name, and overwrites its status
 * with the outcome. The name and full-list warnings then read those statuses from the same list.
 */
#include "profiles/custom_size_import.h"

#include <algorithm>
#include <span>
#include <utility>

#include "entry/measures.h"
#include "profiles/custom_size_warnings.h"
#include "sheet/page_size_embedded.h"

namespace {

bool AnyWithStatus(const CustomSizeImportList& import, ImportStatus status) {
  const auto end = import.entries.begin() + import.count;
  return std::any_of(import.entries.begin(), end, [status](const ImportedCustomSize& size) {
    return size.status == status;
  });
}

// A file's size made what the dialog makes of a typed one: a name, the unit it was entered in, that unit's
// numbers positive and the other unit's derived from them (a file's own are not trusted), portrait. False
// for a size the dialog could not have made.
bool MakeImportedSizeWhole(CustomSizeRecord& size) {
  if (size.name[0] == u'\0') return false;
  if (size.flagWord == kEnteredInMillimetres) {
    if (size.length <= 0 || size.width <= 0) return false;
    size.lengthInch = TenthsMmToHundredthsInchOpt(size.length, 0);
    size.widthInch = TenthsMmToHundredthsInchOpt(size.width, 0);
  } else if (size.flagWord == kEnteredInInches) {
    if (size.lengthInch <= 0 || size.widthInch <= 0) return false;
    size.length = HundredthsInchToTenthsMmSigned(size.lengthInch);
    size.width = HundredthsInchToTenthsMmSigned(size.widthInch);
  } else {
    return false;
  }
  // Portrait: a width of 2970 and a length of 2100 become 2100 and 2970, and the inch pair is
  // swapped alongside.
  if (size.width > size.length) {
    std::swap(size.width, size.length);
    std::swap(size.widthInch, size.lengthInch);
  }
  return true;
}

// Only the width and length in tenths are compared; names, inch numbers and units are not.
bool SameSize(const CustomSizeRecord& a, const CustomSizeRecord& b) {
  return a.width == b.width && a.length == b.length;
}

// An entry of the list has the imported size's name: kept when the size is the same, replaced when the user
// says so.
ImportStatus MergeOverExisting(bool shared, const CustomSizeRecord& existing, const CustomSizeRecord& imported,
                               CustomSizeImportTarget& target, PropertySheetContext& context, CWnd* owner) {
  if (SameSize(existing, imported)) return ImportStatus::Accepted;
  CCustomSizeExists question(shared ? 1 : 0, FromCustomSizeRecord(existing), FromCustomSizeRecord(imported), owner);
  question.SetContext(&context);
  question.DoModal();
  if (!question.IsReplaceChosen()) return ImportStatus::Rejected;
  target.UpdateEntry(shared, imported);
  return ImportStatus::Accepted;
}

ImportStatus MergeOne(const CustomSizeRecord& imported, CustomSizeImportTarget& target, PropertySheetContext& context,
                      CWnd* owner) {
  CPageSizeEmbedded standardSizes(&context, owner ? owner->m_hWnd : nullptr);
  // A name already used by a standard size is refused before either list is searched.
  if (!standardSizes.IsNameFree(RecordName(imported))) return ImportStatus::NameTaken;
  if (const CustomSizeRecord* shared = target.FindEntry(true, imported)) {
    // A shared entry the user may not edit blocks only a different size; the same size is still
    // accepted.
    if (!SameSize(*shared, imported) && !target.CanEditShared()) return ImportStatus::NameTaken;
    // Copied because FindEntry's result is valid only until the next call on the target, and the
    // merge calls the target again.
    const CustomSizeRecord existing = *shared;
    return MergeOverExisting(true, existing, imported, target, context, owner);
  }
  if (const CustomSizeRecord* local = target.FindEntry(false, imported)) {
    const CustomSizeRecord existing = *local;
    return MergeOverExisting(false, existing, imported, target, context, owner);
  }
  // Checked only for new names, so a replacement goes through even when the local list is full.
  if (target.LocalCount() >= kCustomSizeCapacity) return ImportStatus::LocalListFull;
  return target.AddLocalEntry(imported) ? ImportStatus::Accepted : ImportStatus::Rejected;
}

template <class Warning>
void ShowWarning(const CustomSizeImportList& import, PropertySheetContext& context, CWnd* owner) {
  Warning warning(&import, owner);
  warning.SetContext(&context);
  warning.DoModal();
}

}  // namespace

void MergeImportedSizes(CustomSizeImportList& import, CustomSizeImportTarget& target, PropertySheetContext& context,
                        CWnd* owner) {
  const auto sizes = std::span(import.entries.data(), static_cast<std::size_t>(import.count));
  for (ImportedCustomSize& size : sizes) {
    // The limits are checked only on a record made whole, so the numbers of both units are filled.
    const bool valid = MakeImportedSizeWhole(size.record) && target.IsEntryWithinLimits(size.record);
    size.status = valid ? ImportStatus::Accepted : ImportStatus::Rejected;
  }
  if (AnyWithStatus(import, ImportStatus::Rejected)) ShowWarning<CCustomSizeValidity>(import, context, owner);

  // Rejected sizes stay rejected; every other status becomes the merge's outcome.
  for (ImportedCustomSize& size : sizes) {
    if (size.status == ImportStatus::Rejected) continue;
    size.status = MergeOne(size.record, target, context, owner);
  }
  if (AnyWithStatus(import, ImportStatus::NameTaken)) ShowWarning<CCustomSizeShStExist>(import, context, owner);
  if (AnyWithStatus(import, ImportStatus::LocalListFull)) ShowWarning<CCustomFullList>(import, context, owner);
}
