// The accounting block of the ticket: the stored values come from the accounting DLL, and the user-interface
// DLL turns them into the ticket's continuation lines (without the password, with the user when asked).

#include <array>

#include "definition/ui_module_calls.h"
#include "ticket/ticket_texts.h"

namespace {

constexpr int kAccountingChars = 2048;

using GetAcctgValuesFromRegistryFunction = int(WINAPI*)(HANDLE printer, LPWSTR buffer, int capacity);
using GetAccInfoReadyForTicketFunction = void(WINAPI*)(HANDLE printer, int with_user, LPCWSTR values,
                                                       LPWSTR out);

// The accounting DLL answers 1 when it holds no values.
constexpr int kNoStoredValues = 1;

}  // namespace

std::optional<std::u16string> BuildAccountingValue(const PDEV& pdev) {
  std::array<char16_t, kAccountingChars> values{};
  WithSiblingExport<GetAcctgValuesFromRegistryFunction>(
      u"xml.dll", "GetAcctgValuesFromRegistry", [&](GetAcctgValuesFromRegistryFunction get_values) {
        if (get_values(pdev.PrinterHandle, values.data(), kAccountingChars) == kNoStoredValues) values.fill(u'\0');
      });
  values.back() = u'\0';
  if (values.front() == u'\0') return std::nullopt;

  std::array<char16_t, kAccountingChars> ticket_text{};
  WithSiblingExport<GetAccInfoReadyForTicketFunction>(
      u"mui.dll", "GetAccInfoReadyForTicket", [&](GetAccInfoReadyForTicketFunction prepare) {
        prepare(pdev.PrinterHandle, pdev.DevMode.JobValue4, values.data(), ticket_text.data());
      });
  ticket_text.back() = u'\0';
  // The block's own continuation lines stay; any other line break of the sibling modules' text would let
  // a value start a ticket line.
  return WithContinuationBreaksOnly(ticket_text.data());
}
