// Printer data: the values of the printer's PrinterDriverData key and the keys below it, the same values
// the registry calls see there.

#include <cstring>

#include "base/winplat.h"
#include "registry/registry.h"
#include "spooler/printer_handles.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_calls.h"
#include "spooler/spooler_seams.h"
#include "spooler/store_paths.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

// The printer's handle for printer data; a server handle has none here.
DWORD data_printer(HANDLE hPrinter, std::shared_ptr<PrinterHandle>* handle) {
  // The spooler check comes first, so a stopped spooler reports RPC_S_SERVER_UNAVAILABLE even for
  // a handle that does not exist.
  if (!spooler_answers()) return RPC_S_SERVER_UNAVAILABLE;
  *handle = find_printer_handle(hPrinter);
  // A value that is not in the handle table, such as a closed handle, leaves *handle null, and
  // callers stop on the nonzero result.
  if (!*handle) return ERROR_INVALID_HANDLE;
  // Server handles, and with them configuration handles, carry no printer data. Callers test the
  // result as nonzero, so ERROR_SUCCESS is the only value that lets them go on.
  return (*handle)->is_server ? ERROR_NOT_SUPPORTED : ERROR_SUCCESS;
}

// The registry path of a printer-data key: "PrinterDriverData" names the key itself, any other name a
// key below it.
DWORD data_key_path(const PrinterHandle& handle, LPCWSTR key_name, std::u16string* path) {
  // A null or empty key name is refused before any registry path is built.
  if (!key_name || !*key_name) return ERROR_INVALID_PARAMETER;
  *path = printer_data_key(handle.printer);
  // The comparison ignores case, so "printerdriverdata" names the data key itself. A name such as
  // "Forms" gives the data key's path followed by "\Forms". The name is appended as it stands, so
  // a name with backslashes reaches deeper keys.
  if (!equal_ignoring_case(key_name, kPrinterDriverData)) *path += u"\\" + std::u16string(key_name);
  return ERROR_SUCCESS;
}

// Writes need the right to administer the printer, as a user who is an administrator has.
DWORD check_write_access(const PrinterHandle& handle) {
  // Two checks apply, and either one refuses the write: the rights the handle was granted, and a
  // per-printer deny from printer_data_writes_denied.
  if (!may_administer(handle) || printer_data_writes_denied(handle.printer)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// The reserved value of the printer's own data: the store's change identifier (a REG_DWORD) that tells a
// client whether what it read of the printer may be stale.
constexpr std::u16string_view kChangeId = u"ChangeID";

// The change identifier is never read from the registry. It is built from store_change_id as four
// bytes holding the DWORD in the machine's byte order.
LONG read_change_id(registry::Value* value) {
  DWORD id = 0;
  // On failure the store's code is passed on and *value is left as it was.
  if (const LONG result = store_change_id(&id); result != ERROR_SUCCESS) return result;
  value->type = REG_DWORD;
  value->data.resize(sizeof id);
  std::memcpy(value->data.data(), &id, sizeof id);
  return ERROR_SUCCESS;
}

DWORD get_data(HANDLE hPrinter, LPCWSTR key_name, LPCWSTR value_name, LPDWORD type, LPBYTE data, DWORD size,
               LPDWORD needed) {
  std::shared_ptr<PrinterHandle> handle;
  std::u16string path;
  if (const DWORD error = data_printer(hPrinter, &handle)) return error;
  // The handle is checked before pcbNeeded, so a bad handle wins over a null size pointer. Printer
  // data needs the pointer even for an empty value.
  if (!needed) return ERROR_INVALID_PARAMETER;
  if (const DWORD error = data_key_path(*handle, key_name, &path)) return error;
  if (printer_data_reads_denied(handle->printer)) return ERROR_ACCESS_DENIED;
  registry::Value value;
  LONG result = ERROR_SUCCESS;
  // ChangeID is intercepted only in the PrinterDriverData key itself and only for a named value. A
  // ChangeID value in a key below it is read from the registry like any other value.
  if (equal_ignoring_case(key_name, kPrinterDriverData) && value_name && equal_ignoring_case(value_name, kChangeId)) {
    result = read_change_id(&value);
  } else {
    // The key and its value in one read.
    result = read_transaction([&]() -> LONG {
      RegistryKey key;
      const LONG opened = RegistryKey::open(Hive::local_machine, path, &key);
      // A null value name queries the key's unnamed value through the empty name.
      return opened == ERROR_SUCCESS ? key.query(value_name ? value_name : u"", &value) : opened;
    });
  }
  // A key deleted while it was being read is reported as ERROR_FILE_NOT_FOUND.
  if (result != ERROR_SUCCESS) return result == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : result;
  *needed = static_cast<DWORD>(value.data.size());
  if (type) *type = value.type;
  if (size < value.data.size()) return ERROR_MORE_DATA;
  // An empty value copies nothing, so data may then be null. A non-empty value that fits but has
  // no buffer gives ERROR_INVALID_PARAMETER.
  if (!value.data.empty()) {
    if (!data) return ERROR_INVALID_PARAMETER;
    std::memcpy(data, value.data.data(), value.data.size());
  }
  return ERROR_SUCCESS;
}

DWORD set_data(HANDLE hPrinter, LPCWSTR key_name, LPCWSTR value_name, DWORD type, const BYTE* data, DWORD size) {
  std::shared_ptr<PrinterHandle> handle;
  std::u16string path;
  if (const DWORD error = data_printer(hPrinter, &handle)) return error;
  // Unlike reads, writes need a value name. Data may be null only when size is 0.
  if (!value_name || (!data && size > 0)) return ERROR_INVALID_PARAMETER;
  if (const DWORD error = data_key_path(*handle, key_name, &path)) return error;
  if (const DWORD error = check_write_access(*handle)) return error;
  return write_transaction([&]() -> LONG {
    RegistryKey printer;
    // The printer's own key is opened first. A printer deleted since the handle was opened then
    // fails with ERROR_INVALID_PRINTER_NAME instead of having its data keys created again.
    if (RegistryKey::open(Hive::local_machine, printer_key(handle->printer), &printer) != ERROR_SUCCESS) {
      return ERROR_INVALID_PRINTER_NAME;
    }
    RegistryKey key;
    // Creating the key makes the data key or the key below it when absent, so a write can start a
    // new key.
    const LONG created = RegistryKey::create(Hive::local_machine, path, &key);
    return created == ERROR_SUCCESS ? key.set(value_name, type, std::span(data, size)) : created;
  });
}

DWORD delete_data(HANDLE hPrinter, LPCWSTR key_name, LPCWSTR value_name) {
  std::shared_ptr<PrinterHandle> handle;
  std::u16string path;
  if (const DWORD error = data_printer(hPrinter, &handle)) return error;
  if (!value_name) return ERROR_INVALID_PARAMETER;
  if (const DWORD error = data_key_path(*handle, key_name, &path)) return error;
  if (const DWORD error = check_write_access(*handle)) return error;
  // The key is only opened, never created, so deleting from an absent key returns the open's
  // error.
  return write_transaction([&]() -> LONG {
    RegistryKey key;
    const LONG opened = RegistryKey::open(Hive::local_machine, path, &key);
    return opened == ERROR_SUCCESS ? key.delete_value(value_name) : opened;
  });
}

}  // namespace

DWORD WINAPI GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                             LPDWORD pcbNeeded) {
  // The calls without Ex pass the PrinterDriverData name, so they act on the key itself, ChangeID
  // included.
  return get_data(hPrinter, kPrinterDriverData.data(), pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD WINAPI GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                               DWORD nSize, LPDWORD pcbNeeded) {
  return get_data(hPrinter, pKeyName, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD WINAPI SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  return set_data(hPrinter, kPrinterDriverData.data(), pValueName, Type, pData, cbData);
}

DWORD WINAPI SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData,
                               DWORD cbData) {
  return set_data(hPrinter, pKeyName, pValueName, Type, pData, cbData);
}

DWORD WINAPI DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName) {
  // Only values are deleted here; keys stay even when they are left empty.
  return delete_data(hPrinter, kPrinterDriverData.data(), pValueName);
}

DWORD WINAPI DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
  return delete_data(hPrinter, pKeyName, pValueName);
}
