/*
 * Reads the standard page sizes named by a printer's definition file and filters them by paper
 * series. Load turns the definition into entries, or falls back to the built-in list when there is
 * no definition or it has no PaperNum. Entries built from a definition are kept in a small shared
 * cache while that definition stays alive. CopySizes and IsNameFree both call Load first, so every
 * query works on a fresh copy. A separate routine reports a name collision to the user in the
 * DEVMODE's language.
 */
#include "sheet/page_size_embedded.h"

#include <algorithm>
#include <memory>

#include "entry/translated_string.h"
#include "settings/definition_cache.h"
#include "settings/kept_entries.h"
#include "sheet/property_sheet_context.h"
#include "sheet/standard_page_sizes.h"
#include "ui/winuser.h"

namespace {

constexpr UINT kNameExistsText = 6456;
constexpr UINT kStandardSizesText = 6459;
constexpr UINT kErrorCaptionText = 3141;

// Only the ASCII letters a to z are folded to upper case; every other character compares exactly.
char16_t FoldLetter(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // The four-iterator std::equal also requires both names to have the same length.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return FoldLetter(x) == FoldLetter(y); });
}

PageSizeEntry EntryForKey(std::int32_t key, bool withPrefix) {
  const auto row = FindStandardPageSize(key);
  if (!row) return PageSizeEntry{};  // no series: no filter passes it
  // With the prefix on, kPageNamePrefix is put in front of the table's name.
  std::u16string name = withPrefix ? std::u16string(kPageNamePrefix) : std::u16string();
  name += row->name;
  return MakePageSizeEntry(name, row->width, row->length, row->series);
}

// The sizes a definition names, or the built-in list when it names none.
std::vector<PageSizeEntry> SizesOf(const LoadedDefinition* definition) {
  std::int32_t count = 0;
  // A definition without PaperNum counts the same as no definition and gets the built-in list.
  if (!definition || !definition->values().GetInt(u"PaperNum", count)) {
    const auto defaults = DefaultStandardPageSizes();
    return {defaults.begin(), defaults.end()};
  }
  const IndexedValues& values = definition->values();
  std::int32_t usePrefix = 0;
  // When UsePref is absent, the prefix is used.
  if (!values.GetInt(u"UsePref", usePrefix)) usePrefix = 1;
  // A PaperNum above 40 is cut to 40, so CopySizes never writes past a caller's
  // kStandardPageSizeCapacity array.
  count = std::clamp(count, 0, kStandardPageSizeCapacity);
  std::vector<PageSizeEntry> sizes;
  sizes.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    sizes.push_back(EntryForKey(values.GetListIntValue(u"PageName", i), usePrefix != 0));
  }
  return sizes;
}

// The sizes built from a loaded definition, kept while it lives: a definition never changes, so they
// serve as long as it is the one the definition cache answers (each validation asks for them).
using SharedSizes = std::shared_ptr<const std::vector<PageSizeEntry>>;
using KeptSizes = KeptEntries<const LoadedDefinition*, std::weak_ptr<const LoadedDefinition>, SharedSizes>;

KeptSizes& SizesOfKeptDefinitions() {
  // Up to four definitions' size lists are kept at once.
  static KeptSizes kept(4);
  return kept;
}

}  // namespace

CPageSizeEmbedded::CPageSizeEmbedded(PropertySheetContext* context, HWND owner)
    : printer_(context ? context->printer : nullptr), context_(context), owner_(owner) {
  if (context && context->description) filter_ = PaperSeriesFilter::Of(*context->description);
}

CPageSizeEmbedded::CPageSizeEmbedded(HANDLE printer, const std::int32_t* filter4, std::int32_t japan, std::int32_t isoA,
                                     std::int32_t isoB)
    : filter_(PaperSeriesFilter::FromBlock(filter4, japan, isoA, isoB)), printer_(printer) {}

void CPageSizeEmbedded::Load() {
  const SharedDefinition definition = CachedDefinitionFile(printer_);
  if (!definition) {
    loaded_ = SizesOf(nullptr);
    return;
  }
  // The key is a raw pointer, so a hit also needs the stored weak_ptr to lock to this same
  // definition. A freed definition whose address is reused by a new one is therefore never taken
  // for it.
  const auto isKept = [&](const std::weak_ptr<const LoadedDefinition>& kept) { return kept.lock() == definition; };
  SharedSizes sizes = SizesOfKeptDefinitions().Find(definition.get(), isKept);
  if (!sizes) {
    sizes = std::make_shared<const std::vector<PageSizeEntry>>(SizesOf(definition.get()));
    SizesOfKeptDefinitions().Keep(definition.get(), definition, sizes);
  }
  // Each Load copies the kept vector into loaded_, so the kept list itself is never changed.
  loaded_ = *sizes;
}

std::int32_t CPageSizeEmbedded::CopySizes(PageSizeEntry* array, PageSizeEntry* one, std::int32_t index) {
  Load();
  std::int32_t passing = 0;
  for (const PageSizeEntry& entry : loaded_) {
    if (!filter_.Passes(entry.series)) continue;
    // array must have room for every passing size; it is filled densely, in definition order.
    if (array) array[passing] = entry;
    // index counts passing sizes only. When no passing size has that index, one is left untouched.
    if (one && passing == index) *one = entry;
    ++passing;
  }
  return passing;
}

std::int32_t CPageSizeEmbedded::GetCount() { return CopySizes(nullptr, nullptr, 0); }

void CPageSizeEmbedded::GetName(std::u16string* name, std::int32_t index) {
  if (!name) return;
  PageSizeEntry entry{};
  // entry starts zeroed, so an index with no passing size gives an empty name.
  CopySizes(nullptr, &entry, index);
  *name = PageSizeName(entry);
}

BOOL CPageSizeEmbedded::IsNameFree(std::u16string_view name) {
  Load();
  for (const PageSizeEntry& entry : loaded_) {
    // Every loaded size is checked, including those the filter hides, so a hidden standard name
    // still counts as taken.
    if (SameNameIgnoringCase(PageSizeName(entry), name)) return FALSE;
  }
  return TRUE;
}

void CPageSizeEmbedded::ShowNameExistsError() {
  CString message, list, caption;
  if (context_) {
    // Without a DEVMODE, language index 0 is used.
    const int language = context_->devMode ? context_->devMode->LanguageIndex : 0;
    LoadTranslatedString(message, kNameExistsText, language, context_->printer, &context_->languageModule);
    LoadTranslatedString(list, kStandardSizesText, language, context_->printer, &context_->languageModule);
    LoadTranslatedString(caption, kErrorCaptionText, language, context_->printer, &context_->languageModule);
  }
  // The box shows the collision text and the standard-sizes text joined by one space.
  const std::u16string text = std::u16string(message.GetString()) + u" " + list.GetString();
  MessageBoxW(owner_, text.c_str(), caption.GetString(), MB_OK | MB_ICONERROR);
}
