#include "papers/rotation_query.h"

#include <array>

#include "device/escape_words.h"
#include "device/private_escapes.h"

namespace jiv_gdi {

std::optional<PaperRotation> AskPaperRotation(HDC printer_dc) {
  // The limit, then the listed bit and the turned bit as two 16-bit values in the second word.
  std::array<std::int32_t, 2> answer{};
  if (AskEscape(printer_dc, kEscapeRotationLimit, &answer) == 0) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(answer[1]);
  return PaperRotation{answer[0], static_cast<std::uint16_t>(bits & 0xFFFFu), static_cast<std::uint16_t>(bits >> 16)};
}

}  // namespace jiv_gdi
