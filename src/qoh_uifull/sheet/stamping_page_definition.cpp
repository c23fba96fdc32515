/*
 * Reads and writes the printer's stamp definition through CRegistryOperations, one value kind per
 * field plus the text, and falls back to the description's defaults. The font is stored as the
 * list item plus StFontIndex and read back minus it, so StampDefinition keeps a plain list index.
 */
#include "sheet/stamping_page_definition.h"

#include "settings/driver_devmode.h"

namespace {

// The kinds of CRegistryOperations' stamp values.
constexpr int kSelectionValue = 0;  // "STDEF"
constexpr int kPositionValue = 1;   // "STPOS"
constexpr int kFontValue = 3;       // "STFN"
constexpr int kSizeValue = 4;       // "STFS"

}  // namespace

bool StampSizeInRange(const PrinterDescription& description, std::int64_t size) {
  return size >= description.StFontMin && size <= description.StFontMax;
}

StampDefinition DefaultStampDefinition(const PrinterDescription& description) {
  return {description.StDefDef, description.StPosDef, description.StFontND, description.StFontDef, {}};
}

StampDefinition ReadStampDefinition(CRegistryOperations& store, const PrinterDescription& description) {
  const std::int32_t selection = store.ReadStampValue(kSelectionValue);
  // Only the selection marks a stored definition: while it is kNotSet, every field takes its
  // default, even if other values were stored.
  if (selection == kNotSet) return DefaultStampDefinition(description);
  StampDefinition definition;
  definition.selection = selection;
  definition.size = store.ReadStampValue(kSizeValue);
  if (!StampSizeInRange(description, definition.size)) definition.size = description.StFontDef;
  definition.fontListPosition = store.ReadStampValue(kFontValue) - description.StFontIndex;
  definition.position = store.ReadStampValue(kPositionValue);
  definition.text = store.ReadStampText();
  return definition;
}

bool WriteStampDefinition(CRegistryOperations& store, const PrinterDescription& description,
                          const StampDefinition& definition) {
  // Each write runs before its `&& written` test, so one failure never skips the later writes; the
  // result is true only when all five calls returned nonzero.
  bool written = store.WriteStampValue(kSelectionValue, definition.selection) != 0;
  written = store.WriteStampValue(kPositionValue, definition.position) != 0 && written;
  written = store.WriteStampText(definition.text) != 0 && written;
  written = store.WriteStampValue(kSizeValue, definition.size) != 0 && written;
  return store.WriteStampValue(kFontValue, definition.fontListPosition + description.StFontIndex) != 0 && written;
}
