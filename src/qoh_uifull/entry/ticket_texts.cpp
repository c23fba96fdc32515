// The quoted ticket texts: PrepareKavoString and the accounting block.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "entry/accounting_module.h"
#include "entry/job_parameter_items.h"
#include "entry/print_services.h"
#include "entry/translated_string.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "settings/xml_string.h"
#include "ui/afxwin.h"

namespace {

constexpr std::uintptr_t kLargestStringId = 0xFFFF;
constexpr std::size_t kUserNameChars = 300;

constexpr std::u16string_view kItemLineStart = u"\r\n+ ";
constexpr std::u16string_view kBlockOpening = u"\r\n+ \"<info><ledvin>\"";
constexpr std::u16string_view kBlockClosing = u"\r\n+ \"</ledvin></info>\"";
constexpr std::u16string_view kPasswordTag = u"<_PWD>";
constexpr std::u16string_view kPasswordEnd = u"</_PWD>";

void CopyTerminated(std::u16string_view text, LPWSTR out, std::size_t capacity) {
  const std::size_t length = std::min(text.size(), capacity - 1);
  std::copy_n(text.begin(), length, out);
  out[length] = u'\0';
}

// The end user's name as a quoted item line; empty when no name can be read.
std::u16string UserItemLine(HANDLE printer) {
  WCHAR name[kUserNameChars] = {};
  CRegistryOperations store(printer);
  if (!store.GetUserName(name) || name[0] == u'\0') return {};
  return std::u16string(kItemLineStart) + u"\"<_USR>" + QuoteForTicket(name) + u"</_USR>\"";
}

// The accounting DLL's items rebuilt in the item form, each tag quoted for the ticket and each value escaped
// as an item value, so that nothing the DLL wrote can end a quoted item or start a ticket line. Items in that
// form already come out as they went in; text outside any item is left out.
std::u16string TicketSafeItems(std::u16string_view accountingText) {
  CXMLString given;
  given.SetText(accountingText);
  // In one pass: reading item by item would walk the text from its start for each.
  std::vector<std::pair<std::u16string, std::u16string>> givenItems;
  given.GetItems(givenItems);
  std::u16string items;
  for (const auto& [tag, value] : givenItems) {
    // A store of its own per item, as the DLL's text may hold a tag more than once.
    CXMLString item;
    item.SetItem(QuoteForTicket(tag), value);
    items += item.GetText();
  }
  return items;
}

// The front of the accounting items that fits `room` characters and ends at an item line's end.
std::u16string_view WholeItemsWithin(std::u16string_view items, std::size_t room) {
  if (items.size() <= room) return items;
  std::size_t end = items.rfind(kItemLineStart, room);
  if (end == std::u16string_view::npos) end = 0;
  return items.substr(0, end);
}

}  // namespace

std::u16string TextOrOwnString(LPCWSTR text) {
  const auto value = reinterpret_cast<std::uintptr_t>(text);
  if (value <= kLargestStringId) return std::u16string(LoadOwnString(static_cast<UINT>(value)).GetString());
  return std::u16string(text);
}

DLLEXPORT int PrepareKavoString(LPWSTR out, LPCWSTR text) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!out) return 1;
  std::u16string escaped;
  for (const char16_t c : TextOrOwnString(text)) {
    if (c == u'"' || c == u'\\') escaped += u'\\';
    escaped += c;
  }
  if (escaped.size() >= kKavoChars) {
    out[0] = u'\0';
    return 1;
  }
  CopyTerminated(escaped, out, kKavoChars);
  return 0;
}

std::u16string RemovePasswordItems(std::u16string_view accountingText) {
  std::u16string text(accountingText);
  for (std::size_t tag = text.find(kPasswordTag); tag != std::u16string::npos; tag = text.find(kPasswordTag)) {
    std::size_t begin = text.rfind(u'\r', tag);
    if (begin == std::u16string::npos) begin = (tag > 0 && text[tag - 1] == u'"') ? tag - 1 : tag;
    std::size_t end = text.find(kPasswordEnd, tag);
    if (end != std::u16string::npos) {
      end += kPasswordEnd.size();
      if (end < text.size() && text[end] == u'"') ++end;
    } else {
      // Without its closing tag the item runs to the next item line; the rest stays whole.
      end = text.find(kItemLineStart, tag);
      if (end == std::u16string::npos) end = text.size();
    }
    text.erase(begin, end - begin);
  }
  return text;
}

DLLEXPORT void GetAccInfoReadyForTicket(HANDLE printer, int withUser, LPCWSTR accountingText, LPWSTR out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetAccInfoReadyForTicket call");
  if (out) {
    const std::u16string items =
        RemovePasswordItems(TicketSafeItems(accountingText ? std::u16string_view(accountingText) : u""));
    const std::u16string user = withUser ? UserItemLine(printer) : std::u16string();
    const std::size_t fixed = kBlockOpening.size() + user.size() + kBlockClosing.size();
    const std::size_t room = kTicketBlockChars - 1 > fixed ? kTicketBlockChars - 1 - fixed : 0;
    std::u16string block(kBlockOpening);
    block += WholeItemsWithin(items, room);
    block += user;
    block += kBlockClosing;
    CopyTerminated(block, out, kTicketBlockChars);
  }
  CleanClearAccountingValues(printer);
}
