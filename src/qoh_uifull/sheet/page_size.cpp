/*
 * Builds one printer's page-size list in four blocks, in this order: the standard sizes from
 * CPageSizeEmbedded that pass the series filter, the shared custom sizes, the user's local custom
 * sizes, and, when asked for, the printer's standard media. Every constructor ends in Build, so
 * the list is complete before any getter runs. Custom sizes arrive in tenths of a millimetre and
 * media in millimetres, and both are scaled to thousandths. The four counters record how many
 * entries each block added, so a caller can tell the blocks apart by index.
 */
#include "sheet/page_size.h"

#include <algorithm>
#include <array>
#include <limits>

#include "entry/loaded_description.h"
#include "profiles/custom_size_entry.h"
#include "settings/registry_operations.h"
#include "settings/ui_definition.h"
#include "sheet/page_size_embedded.h"
#include "sheet/property_sheet_context.h"

namespace {

// Tenths of a millimetre to thousandths: a stored custom width of 2100 becomes 210000.
constexpr std::int32_t kTenthsToThousandths = 100;
constexpr std::int32_t kMmToThousandths = 1000;
// Two sides match when they are equal or exactly this far apart, in either direction.
constexpr std::int32_t kSideTolerance = 1000;  // 1 mm
// The block {Iso, Ansi, Archi, Jis} with every series on.
constexpr std::int32_t kEverySeriesBlock[4] = {1, 1, 1, 1};

// The product is taken in 64 bits and clamped to the int32 range, so an oversized input saturates
// instead of wrapping. For example, 3000000 mm times 1000 gives 2147483647.
std::int32_t Scaled(std::int64_t value, std::int64_t factor) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value * factor, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Only three differences count as a match: 0, +1000 and -1000. So 210000 matches 211000 and
// 209000, but not 210500.
bool NearSide(std::int32_t entrySide, std::int32_t side) {
  const std::int64_t difference = std::int64_t{entrySide} - side;
  return difference == 0 || difference == kSideTolerance || difference == -kSideTolerance;
}

// A custom size keeps its width and length as stored; unlike printer media, its sides are not
// swapped.
PageSizeEntry CustomEntry(const CustomSizeEntry& size) {
  return MakePageSizeEntry(size.name, Scaled(size.width, kTenthsToThousandths),
                           Scaled(size.length, kTenthsToThousandths), kSeriesCustom);
}

// The first time a list is built for a user, the user's own sizes that repeat a shared size's name
// (case-sensitive) go: the shared one stands for both. Answers whether any went.
bool DropLocalDuplicates(const std::vector<CustomSizeEntry>& shared, std::int32_t sharedCount,
                         std::vector<CustomSizeEntry>& local, std::int32_t& localCount) {
  // Only the first local entry with each shared name goes. std::rotate moves it past the live
  // range and the count shrinks. Slots beyond localCount keep stale data, and only the first
  // localCount entries are written back.
  bool removed = false;
  for (std::int32_t s = 0; s < sharedCount; ++s) {
    const auto end = local.begin() + localCount;
    const auto match =
        std::find_if(local.begin(), end, [&](const CustomSizeEntry& e) { return e.name == shared[s].name; });
    if (match == end) continue;
    std::rotate(match, match + 1, end);
    --localCount;
    removed = true;
  }
  return removed;
}

}  // namespace

CPageSize::CPageSize(PropertySheetContext* context)
    : printer_(context ? context->printer : nullptr), description_(context ? context->description : nullptr) {
  // Without a context or DEVMODE, the default filter is used and printer media are left out. The
  // description, when present, still feeds the custom-size read.
  if (!context || !context->devMode) {
    Build(PaperSeriesFilter{}, false);
    return;
  }
  // A nonzero DEVMODE Media field is what asks for the printer's media sizes.
  Build(PaperSeriesFilter::Of(*context->devMode), context->devMode->Media != 0);
}

CPageSize::CPageSize(HANDLE printer) : printer_(printer) {
  // The block turns on Iso, Ansi, Archi and Jis, passes japan as 0, and turns on both isoA and
  // isoB.
  Build(PaperSeriesFilter::FromBlock(kEverySeriesBlock, 0, 1, 1), false);
}

CPageSize::CPageSize(HANDLE printer, const std::int32_t* filter4, std::int32_t japan, std::int32_t withPrinterSizes,
                     std::int32_t isoA, std::int32_t isoB)
    : CPageSize(printer, filter4, japan, withPrinterSizes, isoA, isoB, nullptr) {}

CPageSize::CPageSize(HANDLE printer, const std::int32_t* filter4, std::int32_t japan, std::int32_t withPrinterSizes,
                     std::int32_t isoA, std::int32_t isoB, const PrinterDescription* description)
    : printer_(printer), description_(description) {
  Build(PaperSeriesFilter::FromBlock(filter4, japan, isoA, isoB), withPrinterSizes != 0);
}

void CPageSize::Build(const PaperSeriesFilter& filter, bool withPrinterSizes) {
  // The filter's fields are repacked into the {Iso, Ansi, Archi, Jis} block order that
  // CPageSizeEmbedded expects.
  const std::int32_t block[4] = {filter.iso, filter.ansi, filter.archi, filter.jis};
  std::array<PageSizeEntry, kStandardPageSizeCapacity> standard{};
  // CopySizes writes only the passing sizes into the fixed array and returns how many passed. Only
  // that prefix is copied into entries_.
  standardCount_ =
      CPageSizeEmbedded(printer_, block, filter.japan, filter.isoA, filter.isoB).CopySizes(standard.data(), nullptr, 0);
  entries_.assign(standard.begin(), standard.begin() + standardCount_);
  // Custom sizes come before printer media, so HasSize can keep media that duplicate a standard or
  // custom size out of the list.
  AddCustomSizes(description_);
  if (!withPrinterSizes) return;
  if (description_) {
    AddPrinterMediaSizes(*description_);
  } else {
    // A description loaded for the printer alone; its lists are released with it.
    const LoadedDescription loaded;
    // When no description can be loaded, the list stops at the standard and custom sizes.
    if (!loaded.get()) return;
    // The loaded description goes through CUiDefinition before its media list is read.
    CUiDefinition(printer_, loaded.get()).LoadChecked(TRUE, TRUE);
    AddPrinterMediaSizes(*loaded.get());
  }
}

void CPageSize::AddCustomSizes(const PrinterDescription* description) {
  // The store is given the description before any read.
  CRegistryOperations store(printer_);
  store.context = description;
  std::vector<CustomSizeEntry> shared(kCustomSizeCapacity);
  std::vector<CustomSizeEntry> local(kCustomSizeCapacity);
  // The counts the store reports are clamped to the buffers' capacity, so a negative result counts
  // as none.
  sharedCount_ = std::clamp(store.ReadSharedCustomSizes(1, shared.data()), 0, kCustomSizeCapacity);
  localCount_ = std::clamp(store.ReadLocalCustomSizes(1, local.data()), 0, kCustomSizeCapacity);
  // Duplicate removal runs once per user. The store is marked initialised even when nothing was
  // removed, so later builds skip this step.
  if (store.AreLocalSizesInitialized() == 0) {
    if (DropLocalDuplicates(shared, sharedCount_, local, localCount_)) {
      store.WriteLocalCustomSizes(local.data(), localCount_);
    }
    store.SetLocalSizesInitialized();
  }
  for (std::int32_t i = 0; i < sharedCount_; ++i) entries_.push_back(CustomEntry(shared[i]));
  for (std::int32_t i = 0; i < localCount_; ++i) entries_.push_back(CustomEntry(local[i]));
}

void CPageSize::AddPrinterMediaSizes(const PrinterDescription& description) {
  // The list is left unchanged when the description reports no media, has a zero or negative
  // count, or has no list.
  if (!description.StandMediaAv || description.StandMediaCount <= 0 || !description.StandMediaList) return;
  std::vector<PageSizeEntry> added;
  for (std::int32_t i = 0; i < description.StandMediaCount; ++i) {
    const StandardMediaDefinition& medium = description.StandMediaList[i];
    if (medium.Width <= 0 || medium.Length <= 0) continue;
    // Media sizes are in millimetres, and the shorter side becomes the width. A 297 x 210 medium
    // becomes width 210000 and length 297000.
    const std::int32_t width = Scaled(std::min(medium.Width, medium.Length), kMmToThousandths);
    const std::int32_t length = Scaled(std::max(medium.Width, medium.Length), kMmToThousandths);
    // HasSize checks only entries already in entries_. Media gathered earlier in this same call
    // are not yet there.
    if (HasSize(width, length)) continue;
    // The name ends at its first NUL, or fills the whole array when it has none.
    const std::u16string_view name(medium.Name, std::find(medium.Name, std::end(medium.Name), u'\0') - medium.Name);
    added.push_back(MakePageSizeEntry(name, width, length, kSeriesPrinterMedia));
  }
  entries_.insert(entries_.end(), added.begin(), added.end());
  // The counter adds, so a second call from outside stacks onto what Build already appended.
  printerMediaCount_ += static_cast<std::int32_t>(added.size());
}

const PageSizeEntry* CPageSize::At(std::int32_t index) const {
  // Out-of-range indexes, negative ones included, give null, and the getters turn that into 0 or
  // an empty name.
  if (index < 0 || index >= GetCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

std::int32_t CPageSize::GetCount() const { return static_cast<std::int32_t>(entries_.size()); }

std::int32_t CPageSize::GetWidth(std::int32_t index) const {
  const PageSizeEntry* entry = At(index);
  return entry ? entry->width : 0;
}

std::int32_t CPageSize::GetLength(std::int32_t index) const {
  const PageSizeEntry* entry = At(index);
  return entry ? entry->length : 0;
}

std::int32_t CPageSize::GetSeriesFlag(std::int32_t index) const {
  const PageSizeEntry* entry = At(index);
  return entry ? entry->series : 0;
}

std::u16string CPageSize::GetName(std::int32_t index) const {
  const PageSizeEntry* entry = At(index);
  return entry ? std::u16string(PageSizeName(*entry)) : std::u16string();
}

std::int32_t CPageSize::GetEntry(PageSizeEntry* out, std::int32_t index) const {
  const PageSizeEntry* entry = At(index);
  if (out && entry) *out = *entry;
  // The entry count is returned even when nothing was copied, for example when the index is out of
  // range or out is null.
  return GetCount();
}

std::u16string CPageSize::GetStandardName(std::int32_t index) const {
  std::u16string name;
  // This is a separate list built for the call, so the index refers to it and not to entries_.
  CPageSizeEmbedded(printer_, kEverySeriesBlock, 0, 1, 1).GetName(&name, index);
  return name;
}

BOOL CPageSize::HasSize(std::int32_t width, std::int32_t length) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const PageSizeEntry& e) { return NearSide(e.width, width) && NearSide(e.length, length); });
}
