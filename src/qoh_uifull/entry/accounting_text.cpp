#include "entry/accounting_text.h"

#include "entry/accounting_module.h"
#include "entry/job_parameter_items.h"
#include "settings/xml_string.h"

namespace {

constexpr std::size_t kPieceChars = 254;
constexpr std::u16string_view kPieceBreak = u"\"\n+ \"";
constexpr std::u16string_view kElementSeparator = u"\n+ ";

// A value keeps its line breaks as the two characters "\n" written after the quoting, so the printer gets
// them back while the item stays on its line. A carriage return with its line feed is one break.
std::u16string QuoteAccountingValue(std::u16string_view value) {
  std::u16string quoted;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lineBreak = value.find_first_of(u"\r\n", start);
    if (lineBreak == std::u16string_view::npos) break;
    quoted += QuoteForTicket(value.substr(start, lineBreak - start));
    quoted += u"\\n";
    start = lineBreak + (value.substr(lineBreak, 2) == u"\r\n" ? 2 : 1);
  }
  quoted += QuoteForTicket(value.substr(start));
  return quoted;
}

// Key and value come from the accounting DLL: both are quoted, so that neither can end its quotes or its line.
std::u16string AccountingElement(std::u16string_view key, std::u16string_view value) {
  std::u16string element = u" accountKey \"";
  element += QuoteForTicket(key);
  element += u"\" accountValue \"";
  element += QuoteAccountingValue(value);
  element += u'"';
  return element;
}

}  // namespace

std::u16string SplitLongItem(std::u16string_view element) {
  const std::size_t pieces = element.size() / kAccountingElementLimit;
  std::u16string result;
  std::u16string_view rest = element;
  for (std::size_t i = 0; i < pieces; ++i) {
    // The rest always holds more than a piece here, so the cut lands at 253 or 254.
    const std::size_t cut = CXMLString::SafeCutPosition(rest, kPieceChars);
    result += rest.substr(0, cut);
    rest.remove_prefix(cut);
    result += kPieceBreak;
  }
  result += rest;
  return result;
}

std::u16string AccountingTextFromValues(std::u16string_view values) {
  if (values.empty()) return {};
  CXMLString store;
  store.SetText(values);
  std::u16string text = u"AccountInformation ";
  const std::int32_t count = store.CountItems();
  for (std::int32_t index = 0; index < count; ++index) {
    std::u16string key;
    std::u16string value;
    store.GetItem(key, value, index);
    if (index > 0) text += kElementSeparator;
    std::u16string element = AccountingElement(key, value);
    if (element.size() > kAccountingElementLimit) element = SplitLongItem(element);
    if (text.size() + element.size() > kAccountingTextLimit) break;
    text += element;
  }
  text += u'\n';
  return text;
}

std::u16string BuildAccountingText(HANDLE printer) {
  const std::u16string values = ReadAccountingValues(printer);
  if (values.empty()) return {};
  const std::u16string text = AccountingTextFromValues(values);
  CleanClearAccountingValues(printer);
  return text;
}
