#pragma once
// The printer's stamp definition as the Stamping page holds it: read from the printer's data (or the
// description's defaults while none was stored) and written back as a whole. All users share it.

#include <cstdint>
#include <string>

#include "settings/printer_description.h"
#include "settings/registry_operations.h"

struct StampDefinition {
  std::int32_t selection = 0;         // value of the stamp selection list (no stamp, mandatory, optional)
  std::int32_t position = 0;          // value of the position list: the row of the printer's position table
  std::int32_t fontListPosition = 0;  // item of the font list; the printer keeps it plus StFontIndex
  std::int32_t size = 0;              // points
  std::u16string text;

  bool operator==(const StampDefinition&) const = default;
};

// The description's defaults with an empty text.
StampDefinition DefaultStampDefinition(const PrinterDescription& description);

// The stored definition; the description's defaults while "STDEF" was never stored. A stored size outside
// the description's range reads as its default size.
StampDefinition ReadStampDefinition(CRegistryOperations& store, const PrinterDescription& description);

// Writes "STDEF", "STPOS", "STTEXT", "STFS" and "STFN", in this order; false when any write failed.
bool WriteStampDefinition(CRegistryOperations& store, const PrinterDescription& description,
                          const StampDefinition& definition);

// Whether the description's font size range holds `size`.
bool StampSizeInRange(const PrinterDescription& description, std::int64_t size);
