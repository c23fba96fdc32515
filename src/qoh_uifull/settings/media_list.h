#pragma once
// The media-source list of a description: rolls, numbered sources, sources kept from the definition
// file and the manual feed.

#include <cstdint>
#include <span>

#include "base/wintypes.h"
#include "settings/printer_description.h"

// The media-source number of a roll-size identifier that the printer reports; 9999 when unknown.
std::int32_t MediaNumberForRollSize(std::int32_t identifier);

// Rebuilds MediaList: rolls named "1", "2" ... (type 1), trays named "7", "8" ... (type 0), the
// definition's own sources (type 3; with filter and HasPaperSeriesCatalog only those whose number is a
// reported roll size), and the manual feed "38" (type 2) when the old list had it. An empty result
// keeps the old list; a failed allocation leaves the list empty. Negative counts count as 0.
void BuildMediaList(PrinterDescription& description, std::int32_t rolls, std::int32_t trays,
                    std::span<const std::int32_t> rollSizeIdentifiers, BOOL filter);
