#pragma once
// The sizes read from a custom size list file, held only for one import: each with what the merge did with
// it, which the import's warnings list.

#include <array>
#include <cstddef>
#include <cstdint>

#include "profiles/custom_size_entry.h"

enum class ImportStatus : std::int32_t {
  Accepted = 0,       // added, replaced an existing size, or already there with the same width and length
  Rejected = 1,       // outside the custom-size limits, or the user kept the existing size
  NameTaken = 2,      // a standard size's name, or a shared size's that the user may not change
  LocalListFull = 3,  // the local list already holds its 100 sizes
};

struct ImportedCustomSize {
  CustomSizeRecord record;
  ImportStatus status;
};
static_assert(offsetof(ImportedCustomSize, record) == 0);
static_assert(offsetof(ImportedCustomSize, status) == 84);
static_assert(sizeof(ImportedCustomSize) == 88);

// Room for two full lists.
inline constexpr std::int32_t kImportedCustomSizeCapacity = 2 * kCustomSizeCapacity;

struct CustomSizeImportList {
  std::array<ImportedCustomSize, kImportedCustomSizeCapacity> entries{};
  std::int32_t count = 0;
};

struct PropertySheetContext;
class CWnd;

// What the merge needs of the two lists it merges into: the Custom size dialog's tree, or any other holder.
class CustomSizeImportTarget {
 public:
  virtual ~CustomSizeImportTarget() = default;
  // The record's size lies within the printer's custom-size limits in the lists' unit.
  virtual bool IsEntryWithinLimits(const CustomSizeRecord& record) = 0;
  // The entry of the shared (or else the local) list with exactly the record's name; null when there is
  // none. Valid until the next call on the target.
  virtual const CustomSizeRecord* FindEntry(bool shared, const CustomSizeRecord& record) = 0;
  // The five numbers of the record, not its name, go into that list's entry of the record's name.
  virtual void UpdateEntry(bool shared, const CustomSizeRecord& record) = 0;
  // Appends a copy to the local list; false when it could not be added.
  virtual bool AddLocalEntry(const CustomSizeRecord& record) = 0;
  virtual std::int32_t LocalCount() const = 0;
  virtual bool CanEditShared() const = 0;
};

// Merges the imported sizes into the local list, or over entries of the same name in either list, setting
// each size's status: sizes outside the limits are not taken, a size named as a standard size or as a
// shared size the user may not change is not taken, an existing name with another size is replaced only
// when the user says so, and a full local list takes nothing more. The warnings that list what was not
// taken, and the replace questions, are owned by `owner` and bound to the context.
void MergeImportedSizes(CustomSizeImportList& import, CustomSizeImportTarget& target, PropertySheetContext& context,
                        CWnd* owner);
