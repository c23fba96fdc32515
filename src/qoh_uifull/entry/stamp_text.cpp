// The printer's stamp text for the ticket: the controller fills in the placeholders itself, and knows them
// without their closing percent sign. The text is quoted like every other ticket value, so that a stamp
// typed on several lines stays on the stamp's own ticket line.

#include <algorithm>
#include <array>

#include "entry/job_parameter_items.h"
#include "entry/print_services.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "settings/xml_string.h"
#include "ui/afxwin.h"

namespace {

constexpr std::array<std::u16string_view, 5> kPlaceholders = {u"%Date%", u"%Time%", u"%DocPath%", u"%DocFile%",
                                                               u"%User%"};

}  // namespace

void DropPlaceholderPercent(std::u16string& text, std::u16string_view placeholder) {
  if (placeholder.empty()) return;
  for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
       at = text.find(placeholder, at + placeholder.size() - 1)) {
    text.erase(at + placeholder.size() - 1, 1);
  }
}

std::u16string StampTextForPrinter(std::u16string text) {
  // Quoted first: a placeholder that a dropped line break closes up is still found.
  text = QuoteForTicket(text);
  for (const std::u16string_view placeholder : kPlaceholders) DropPlaceholderPercent(text, placeholder);
  return text;
}

DLLEXPORT int GetStampPPText(HANDLE printer, LPWSTR out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetStampPPText call");
  if (!out) return 0;
  std::fill_n(out, kTicketBlockChars, u'\0');
  CRegistryOperations store(printer);
  const std::u16string stored = store.ReadStampText();
  if (stored.empty()) return 0;
  const std::u16string text = StampTextForPrinter(stored);
  // A cut never separates an escape from the character it escapes.
  const std::size_t length = CXMLString::SafeCutPosition(text, std::min(text.size(), kTicketBlockChars - 1));
  std::copy_n(text.begin(), length, out);
  return static_cast<int>(length);
}
