/*
 * Helpers the spooler calls share: failing with a last error, turning caller pointers into texts
 * or lists, and recognising this machine's "\\<computer name>" prefix on server and printer names.
 */
#include "spooler/spooler_calls.h"

#include "base/winplat.h"
#include "setup/service_seams.h"
#include "setup/winsvc.h"
#include "spooler/loaded_drivers.h"

namespace winplat::spooler {
namespace {

constexpr std::size_t kLongestPrinterName = 220;

std::u16string server_prefix() { return u"\\\\" + computer_name(); }

}  // namespace

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool spooler_answers() {
  if (services::service_state(u"Spooler") == SERVICE_RUNNING) {
    release_driver_files_of_other_roots();
    return true;
  }
  // When the service is stopped, the driver files this process holds are released before the call
  // fails with RPC_S_SERVER_UNAVAILABLE.
  release_held_driver_files();
  SetLastError(RPC_S_SERVER_UNAVAILABLE);
  return false;
}

std::optional<std::u16string> text_of(LPCWSTR text) {
  if (!text) return std::nullopt;
  return std::u16string(text);
}

std::optional<std::u16string> nonempty_text_of(LPCWSTR text) {
  if (!text || !*text) return std::nullopt;
  return std::u16string(text);
}

std::vector<std::u16string> text_list_of(LPCWSTR list) {
  std::vector<std::u16string> texts;
  // Each text is read up to its NUL and the walk steps past it, so "a\0bc\0\0" gives "a" and "bc";
  // a null pointer gives an empty list.
  for (const WCHAR* at = list; at && *at; at += wide_length(at) + 1) texts.emplace_back(at);
  return texts;
}

bool is_local_server(LPCWSTR server) { return !server || !*server || equal_ignoring_case(server, server_prefix()); }

std::u16string local_printer_name(std::u16string_view name) {
  const std::u16string prefix = server_prefix() + u"\\";
  // Strictly longer, so a name that is only the prefix stays whole; for computer PC, "\\pc\Laser"
  // becomes "Laser".
  if (name.size() > prefix.size() && equal_ignoring_case(name.substr(0, prefix.size()), prefix)) {
    name.remove_prefix(prefix.size());
  }
  return std::u16string(name);
}

bool supported_datatype(std::u16string_view datatype) { return equal_ignoring_case(datatype, u"RAW"); }

bool valid_printer_name(std::u16string_view name) {
  return !name.empty() && name.size() <= kLongestPrinterName && name.find_first_of(u"\\,") == std::u16string_view::npos;
}

}  // namespace winplat::spooler
