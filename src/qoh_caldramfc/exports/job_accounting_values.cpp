#include "jivfykxml_exports.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "settings/text_search.h"
#include "store/accounting_store.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;
constexpr std::u16string_view kItemStart = u"\"<";
constexpr std::u16string_view kItemEnd = u">\"";

// The length of the longest front of the values that ends with the closing quotation mark of a whole item
// and leaves room for a terminator in `size` units; 0 when even the first item does not fit.
std::size_t WholeItemsLength(std::u16string_view values, std::size_t size) {
  std::size_t length = 0;
  for (std::size_t from = 0;;) {
    const std::size_t start = FindText(values, kItemStart, from);
    if (start == npos) return length;
    const std::size_t end = FindText(values, kItemEnd, start + kItemStart.size());
    if (end == npos) return length;
    const std::size_t closingQuote = end + 1;
    if (closingQuote + 1 >= size) return length;
    length = closingQuote + 1;
    from = length;
  }
}

void CopyValues(std::u16string_view values, LPWSTR buffer, int size) {
  if (!buffer || size < 1) return;
  const auto room = static_cast<std::size_t>(size);
  const std::size_t length = values.size() < room ? values.size() : WholeItemsLength(values, room);
  std::copy_n(values.data(), length, buffer);
  buffer[length] = u'\0';
}

}  // namespace

DLLEXPORT int WINAPI GetAcctgValuesFromRegistry(HANDLE printer, LPWSTR buffer, int size) {
  const StoredValueTexts values = ReadStoredValueTexts(printer);
  if (values.ticket) CopyValues(*values.ticket, buffer, size);
  // The one-job fields go at the first read, whether or not the values could be read; a text that could not
  // be read is left as it is.
  if (RemoveClearedValues(printer, values) > 0) WriteValuesClearedFlag(printer, 1);
  return values.ticket ? 0 : 1;
}
