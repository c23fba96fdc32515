// Number and length texts of the ticket: whole millimetres, or inches with one decimal from tenths.

#include <climits>

#include "base/strings.h"
#include "ticket/ticket_texts.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

std::u16string DecimalText(std::int64_t value) {
  const bool negative = value < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits.insert(digits.begin(), u'-');
  return digits;
}

std::u16string_view LengthUnitText(bool metric) { return metric ? u" mm" : u" inch"; }

void FormatTenths(std::u16string& text, std::int32_t value, bool metric) {
  if (metric) {
    text += DecimalText(value);
    return;
  }
  text += DecimalText(value / 10);
  if (value % 10 > 0) {
    text += u'.';
    text += static_cast<char16_t>(u'0' + value % 10);
  }
}

void FormatLengthText(const PDEV& pdev, std::u16string& text) {
  const bool metric = pdev.DevMode.UnitsMM != 0;
  FormatTenths(text, pdev.DevMode.BindingEdgeValue, metric);
  text += LengthUnitText(metric);
}

void FormatPageSize(const PDEV& pdev, std::u16string& text) {
  const bool metric = pdev.DevMode.UnitsMM != 0;
  FormatTenths(text, pdev.DevMode.WPack, metric);
  text += u' ';
  FormatTenths(text, pdev.DevMode.LPack, metric);
  text += LengthUnitText(metric);
}

std::u16string AnsiToWide(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

std::uint32_t LeadingNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // A 32-bit LONG saturates on overflow, as the runtime's reader does.
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > std::int64_t{INT32_MAX} + 1) value = std::int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}
