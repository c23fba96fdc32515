#pragma once
// The parse of the definition text into a printer description that the model reset has prepared.

#include <string_view>

#include "base/wintypes.h"
#include "settings/printer_description.h"

// More media sources than this are not believed: the count is cut to it before anything is allocated.
inline constexpr std::int32_t kMaxMediaSources = 1000;

// Where the parse finds the printer's stored language when the text names none.
class StoredLanguageSource {
 public:
  virtual ~StoredLanguageSource() = default;
  // The stored language index, 0 when none is stored.
  virtual std::int32_t GetLanguageIndex(HANDLE printer) const = 0;
};

// Reads every definition key into the field of the same name. Counts are clamped to their list's
// capacity (and to 0 from below), so no list is read or written past its end. With withMedia the
// media-source list is allocated (LocalAlloc) and filled; it then belongs to the record. Without a
// language source a text without "DefLang" gives language 0.
void ParsePrinterDescription(PrinterDescription& description, std::u16string_view definitionText, HANDLE printer,
                             BOOL withMedia, const StoredLanguageSource* languages = nullptr);
