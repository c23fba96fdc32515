#pragma once
// The driver's media codes of the controller's feed codes: by a media code (with its media value where the
// code has variants), and for printers that code their media as triples.

#include <cstdint>

// The media code of a controller code and media value; 0 for a code the table does not list. Without
// `laterRows` the codes 1315 to 1325 are not listed.
std::int32_t MediaCodeTable(std::int32_t code, std::int32_t value, bool laterRows);

// The media code of the first row equal in media type code, media value and media kind code; 0 when none is.
std::int32_t MediaTripleTable(std::int32_t mediaType, std::int32_t mediaValue, std::int32_t mediaKind);
