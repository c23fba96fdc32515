// The current user's default printer.

#include <cstring>

#include "spooler/printer_store.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_calls.h"
#include "spooler/winspool.h"

using namespace winplat;
using namespace winplat::spooler;

BOOL WINAPI GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer) {
  if (!pcchBuffer) return fail(ERROR_INVALID_PARAMETER);
  if (!spooler_answers()) return FALSE;
  std::optional<std::u16string> name;
  read_transaction([&] {
    const auto chosen = load_default_printer();
    const auto printer = chosen ? load_printer(*chosen) : std::nullopt;
    if (printer) name = printer->name;
    return ERROR_SUCCESS;
  });
  if (!name) return fail(ERROR_FILE_NOT_FOUND);
  const DWORD needed = static_cast<DWORD>(name->size() + 1);
  if (!pszBuffer || *pcchBuffer < needed) {
    *pcchBuffer = needed;
    return fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(pszBuffer, name->c_str(), needed * sizeof(WCHAR));
  *pcchBuffer = needed;
  return TRUE;
}

BOOL WINAPI SetDefaultPrinterW(LPCWSTR pszPrinter) {
  if (!spooler_answers()) return FALSE;
  const LONG result = write_transaction([&]() -> LONG {
    if (pszPrinter && *pszPrinter) {
      const auto printer = load_printer(local_printer_name(pszPrinter));
      return printer ? save_default_printer(printer->name) : ERROR_INVALID_PRINTER_NAME;
    }
    // No name: keep a default that exists, else take the first printer, if any.
    const auto current = load_default_printer();
    if (current && load_printer(*current)) return ERROR_SUCCESS;
    const auto names = printer_names();
    return save_default_printer(names.empty() ? std::nullopt : std::optional<std::u16string>(names.front()));
  });
  return result == ERROR_SUCCESS ? TRUE : fail(result);
}
