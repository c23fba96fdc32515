#pragma once
// The rotation limit and paper-id bits the printer driver answers; none from a driver that does not turn
// papers.

#include <optional>

#include "gdi/wingdi.h"
#include "papers/rotated_papers.h"

namespace jiv_gdi {

std::optional<PaperRotation> AskPaperRotation(HDC printer_dc);

}  // namespace jiv_gdi
