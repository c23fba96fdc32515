/*
 * Builds the address of the controller's inbox page and opens it with StartHyperLink. OpenParkbox
 * gathers the inputs: the upper-cased host, its zone, the inbox name from the combo and the ticket
 * flag from the sheet's DEVMODE. ParkboxAddress then assembles them into the address.
 */
#include "sheet/parkbox_address.h"

#include <array>

#include "browser_start.h"
#include "entry/printer_helpers.h"
#include "settings/hyperlink.h"
#include "sheet/basic_page_ids.h"
#include "sheet/inbox_name_history.h"

namespace {
constexpr std::u16string_view kLinkLocalPrefix = u"FE80:";
}  // namespace

std::u16string ParkboxAddress(std::u16string_view host, std::u16string_view zone, bool withZone, bool ticket,
                              std::u16string_view inboxName) {
  std::u16string address = u" http://";
  const std::size_t colon = host.find(u':');
  // A colon past the first character marks an IPv6 literal, which goes in brackets; e.g. host
  // FE80::1 with zone 4 and withZone set gives [FE80::1%4].
  if (colon != std::u16string_view::npos && colon > 0) {
    address += u'[';
    address += host;
    if (withZone && !zone.empty()) {
      address += u'%';
      address += zone;
    }
    address += u']';
  } else {
    address += host;
  }
  address += u"/home.jsp";
  if (ticket) {
    address += u"?openPB=";
    address += UrlEncodeText(inboxName);
  }
  return address;
}

void OpenParkbox(CWnd& page, PropertySheetContext& context, PrinterQueryState& query) {
  query.host.MakeUpper();
  const std::u16string& host = query.host.str();
  // The prefix test is case-sensitive, so it depends on MakeUpper having run above.
  const bool withZone = host.starts_with(kLinkLocalPrefix) && IsWindowsXp() != 0;
  std::array<WCHAR, kInboxNameCharacters> name{};
  if (CWnd* combo = page.GetDlgItem(IDC_BASIC_PARK_NAME)) {
    GetWindowTextW(combo->GetSafeHwnd(), name.data(), static_cast<int>(name.size()));
  }
  StartHyperLink(ParkboxAddress(host, query.zone.str(), withZone, context.devMode->TicketAv != 0, name.data()));
}
