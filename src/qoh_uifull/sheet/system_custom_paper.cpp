/*
 * Loads the spooler's forms into an owned buffer and converts each one in place to the chosen
 * units, width the shorter side. It keeps a compact list of the forms within the limits, whose
 * names point back into that buffer. GetFormSize searches only that list, so LoadForms must run
 * first. Each load clears both vectors, which invalidates every pointer handed out before.
 */
#include "sheet/system_custom_paper.h"

#include <cmath>
#include <utility>

namespace {

// Set in a form's own flags when it passed the limits, and cleared when it did not.
constexpr DWORD kKeptFlag = 0x80000000u;
constexpr std::int32_t kLimitScale = 100;
constexpr std::int32_t kRoundingThreshold = 50;

// Thousandths of a millimetre to ten-thousandths of an inch, rounded.
LONG ToInchUnits(LONG thousandthsMm) {
  // 210000 (210 mm) × 100 / 254 = 82677.17, rounded to 82677.
  return static_cast<LONG>(std::lround(static_cast<double>(thousandthsMm) * 100.0 / 254.0));
}

// A form side in the limits' units, rounded up past a remainder of 50 while it stays below the maximum.
std::int32_t RoundedSide(LONG side, std::int32_t maximum) {
  // Side 2100,00 gives 2100 with no remainder. Side 82677 gives 826, and the remainder 77 > 50
  // makes it 827, unless 826 already reaches the maximum.
  std::int32_t whole = side / kLimitScale;
  if (side % kLimitScale > kRoundingThreshold && whole < maximum) ++whole;
  return whole;
}

}  // namespace

BOOL CSystemCustomPaper::IsWithinLimits(std::uint32_t width, std::uint32_t length) const {
  // Multiplying by 100 turns tenths of a millimetre into thousandths, and hundredths of an inch
  // into ten-thousandths, the units of the forms.
  const auto scaled = [](std::int32_t limit) { return static_cast<std::uint32_t>(limit) * kLimitScale; };
  return width >= scaled(minWidth_) && width <= scaled(maxWidth_) && length >= scaled(minLength_) &&
         length <= scaled(maxLength_);
}

std::int32_t CSystemCustomPaper::LoadForms(HANDLE printer, std::int32_t units, std::int32_t minWidth,
                                           std::int32_t maxWidth, std::int32_t minLength, std::int32_t maxLength,
                                           FORM_INFO_1W** forms) {
  minWidth_ = minWidth;
  maxWidth_ = maxWidth;
  minLength_ = minLength;
  maxLength_ = maxLength;
  enumeration_.clear();
  kept_.clear();
  if (forms) *forms = nullptr;

  DWORD needed = 0;
  DWORD returned = 0;
  // The first call only asks for the buffer size. Success with no buffer, or any error other than
  // an insufficient buffer, means no forms are loaded.
  if (EnumFormsW(printer, 1, nullptr, 0, &needed, &returned) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
  enumeration_.assign(needed, 0);
  if (!EnumFormsW(printer, 1, enumeration_.data(), needed, &needed, &returned)) {
    enumeration_.clear();
    return 0;
  }
  auto* all = reinterpret_cast<FORM_INFO_1W*>(enumeration_.data());
  for (DWORD i = 0; i < returned; ++i) {
    FORM_INFO_1W& form = all[i];
    // Units 0 means inch limits, so the spooler's metric sizes are converted before the
    // comparison.
    if (units == 0) {
      form.Size.cx = ToInchUnits(form.Size.cx);
      form.Size.cy = ToInchUnits(form.Size.cy);
    }
    // Swapping makes cx the shorter side, so it is checked against the width limits.
    if (form.Size.cy < form.Size.cx) std::swap(form.Size.cx, form.Size.cy);
    const bool within =
        IsWithinLimits(static_cast<std::uint32_t>(form.Size.cx), static_cast<std::uint32_t>(form.Size.cy));
    form.Flags = within ? (form.Flags | kKeptFlag) : (form.Flags & ~kKeptFlag);
    if (!within) continue;
    FORM_INFO_1W kept{};
    // Only the name and the size are copied. pName still points into enumeration_.
    kept.pName = form.pName;
    kept.Size = form.Size;
    kept_.push_back(kept);
  }
  // Left null, rather than pointing at an empty vector, when nothing was kept.
  if (forms && !kept_.empty()) *forms = kept_.data();
  return static_cast<std::int32_t>(kept_.size());
}

BOOL CSystemCustomPaper::GetFormSize(std::int32_t* width, std::int32_t* length, std::u16string_view name,
                                     std::int32_t* rawWidth, std::int32_t* rawLength) {
  for (const FORM_INFO_1W& form : kept_) {
    // The match is exact and case-sensitive; a form without a name never matches.
    if (!form.pName || std::u16string_view(form.pName) != name) continue;
    const std::int32_t w = RoundedSide(form.Size.cx, maxWidth_);
    const std::int32_t l = RoundedSide(form.Size.cy, maxLength_);
    // Integer division truncates: 2100 tenths become 210 mm, and 827 hundredths of an inch become
    // 82 tenths.
    if (width) *width = w / 10;
    if (length) *length = l / 10;
    if (rawWidth) *rawWidth = form.Size.cx;
    if (rawLength) *rawLength = form.Size.cy;
    return TRUE;
  }
  return FALSE;
}
