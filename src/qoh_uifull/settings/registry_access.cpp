// The settings store's access paths: printer data with the PrinterDriverData key as the way around a
// failing spooler, the per-user keys named by printer data, and a few values of the printer itself.

#include <cstring>
#include <utility>

#include "base/sysinfo.h"
#include "browser_start.h"
#include "settings/call_reads.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "spooler/winspool.h"

using registry_store::PerUserPath;

namespace {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr DWORD kUserNameChars = 300;
constexpr DWORD kMaxUserNameBytes = 64 * 1024;  // a stored "User" beyond this is not a name

WCHAR* Name(const WCHAR* name) { return const_cast<WCHAR*>(name); }

}  // namespace

DriverDataKeyLocation LocateDriverDataKey(std::u16string printerName, const WCHAR* serverName) {
  DriverDataKeyLocation location;
  if (serverName && *serverName) {
    // A connection to a print server: the key lives in the server's registry under the bare name.
    location.machine = serverName;
    location.connect = true;
    const auto at = printerName.find(location.machine);
    if (at != std::u16string::npos) {
      printerName.erase(at, std::min(location.machine.size() + 1, printerName.size() - at));
    }
  } else if (!serverName && printerName.rfind(u"\\\\ipp", 0) == 0) {
    // An IPP connection is kept locally under a name with commas for its backslashes.
    printerName[0] = printerName[1] = u',';
    const auto next = printerName.find(u'\\', 2);
    if (next != std::u16string::npos) printerName[next] = u',';
    location.connect = true;
  }
  location.path = std::u16string(kPrintersKey) + printerName + u"\\PrinterDriverData";
  return location;
}

std::u16string PortHost(std::u16string_view portName) {
  if (!portName.empty() && portName[0] == u'\\') {
    const auto end = portName.find(u'\\', 2);
    return end == std::u16string_view::npos || end < 2 ? std::u16string() : std::u16string(portName.substr(2, end - 2));
  }
  const auto colon = portName.find(u':');
  if (colon == std::u16string_view::npos || colon + 1 >= portName.size()) return {};
  return std::u16string(portName.substr(0, colon));
}

CRegistryOperations::CRegistryOperations(HANDLE printerHandle) : printer(printerHandle) {}

// A profile enumeration left unfinished would otherwise keep its key open.
CRegistryOperations::~CRegistryOperations() {
  if (openKey) RegCloseKey(openKey);
}

HKEY CRegistryOperations::OpenDriverDataKey(int writeAccess) {
  const REGSAM access = writeAccess ? (KEY_READ | KEY_WRITE) : KEY_READ;
  DriverDataKeyLocation location;
  if (auto kept = CallReads::KeptDriverDataKey(printer)) {
    location = std::move(*kept);
  } else {
    const std::vector<BYTE> block = registry_store::PrinterInfoBlock(printer, 4);
    if (block.empty()) return nullptr;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(block.data());
    if (!info->pPrinterName) return nullptr;
    location = LocateDriverDataKey(info->pPrinterName, info->pServerName);
    CallReads::KeepDriverDataKey(printer, location);
  }
  HKEY root = HKEY_LOCAL_MACHINE;
  if (location.connect &&
      RegConnectRegistryW(location.machine.empty() ? nullptr : location.machine.c_str(), HKEY_LOCAL_MACHINE,
                          &root) != ERROR_SUCCESS) {
    return nullptr;
  }
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExW(root, location.path.c_str(), 0, access, &key);
  if (location.connect) RegCloseKey(root);
  return opened == ERROR_SUCCESS ? key : nullptr;
}

int CRegistryOperations::ReadPrinterValue(const WCHAR* name, void* buffer, DWORD, DWORD* size) {
  DWORD capacity = *size;
  DWORD type = 0;
  const DWORD result = GetPrinterDataW(printer, Name(name), &type, static_cast<LPBYTE>(buffer), capacity, size);
  if (result == ERROR_SUCCESS) return 1;
  if (result == ERROR_MORE_DATA) return 0;
  // Reading needs no more than read access, which every user has.
  HKEY key = OpenDriverDataKey(0);
  if (!key) return 0;
  const LONG read = RegQueryValueExW(key, name, nullptr, nullptr, static_cast<LPBYTE>(buffer), &capacity);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) return 0;
  *size = capacity;
  return 1;
}

int CRegistryOperations::WritePrinterValue(const WCHAR* name, const void* data, DWORD type, DWORD size) {
  return WritePrinterValueCode(name, data, type, size) == ERROR_SUCCESS;
}

LONG CRegistryOperations::WritePrinterValueCode(const WCHAR* name, const void* data, DWORD type, DWORD size) {
  auto* bytes = static_cast<LPBYTE>(const_cast<void*>(data));
  const DWORD spooled = SetPrinterDataW(printer, Name(name), type, bytes, size);
  if (spooled == ERROR_SUCCESS) return ERROR_SUCCESS;
  HKEY key = OpenDriverDataKey(1);
  // The key gives no code of its own when it cannot be opened: the spooler's refusal stands.
  if (!key) return static_cast<LONG>(spooled);
  const LONG written = RegSetValueExW(key, name, 0, type, bytes, size);
  RegCloseKey(key);
  return written;
}

int CRegistryOperations::DeletePrinterValue(const WCHAR* name) {
  if (DeletePrinterDataW(printer, Name(name)) == ERROR_SUCCESS) return 1;
  HKEY key = OpenDriverDataKey(1);
  if (!key) return 0;
  const LONG deleted = RegDeleteValueW(key, name);
  RegCloseKey(key);
  return deleted == ERROR_SUCCESS;
}

int CRegistryOperations::CanWritePrinterData() {
  DWORD three = 3;
  const DWORD set = SetPrinterDataW(printer, Name(u"Test"), REG_DWORD, reinterpret_cast<LPBYTE>(&three), 4);
  if (set == ERROR_ACCESS_DENIED) return 0;
  if (set != ERROR_SUCCESS) {
    HKEY key = OpenDriverDataKey(1);
    if (!key) return 0;
    const LONG written = RegSetValueExW(key, u"Test", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&three), 4);
    RegFlushKey(key);
    RegCloseKey(key);
    if (written != ERROR_SUCCESS) return 0;
    DWORD value = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, Name(u"Test"), nullptr, reinterpret_cast<LPBYTE>(&value), 4, &needed) !=
        ERROR_SUCCESS) {
      return 0;
    }
  }
  DeletePrinterDataW(printer, Name(u"Test"));
  return 1;
}

std::optional<std::u16string> CRegistryOperations::ReadKeyNameValue(const WCHAR* valueName, DWORD capacity) {
  std::vector<WCHAR> text(capacity / sizeof(WCHAR) + 1, u'\0');  // one more: the terminator always fits
  DWORD needed = 0;
  if (GetPrinterDataW(printer, Name(valueName), nullptr, reinterpret_cast<LPBYTE>(text.data()), capacity, &needed) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::u16string name(text.data());
  if (!registry_store::IsPlainKeyName(name)) return std::nullopt;
  return name;
}

HKEY CRegistryOperations::OpenUserKey(const WCHAR* keyValueName) {
  const auto name = ReadKeyNameValue(keyValueName ? keyValueName : kUserKeyValue, 100);
  if (!name) return nullptr;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, PerUserPath(*name).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

LONG CRegistryOperations::OpenUserKeyForQuery(HKEY* key) {
  std::vector<WCHAR> text(101, u'\0');
  DWORD needed = 0;
  const DWORD read =
      GetPrinterDataW(printer, Name(kUserKeyValue), nullptr, reinterpret_cast<LPBYTE>(text.data()), 200, &needed);
  if (read != ERROR_SUCCESS) return static_cast<LONG>(read);
  if (!registry_store::IsPlainKeyName(text.data())) return ERROR_FILE_NOT_FOUND;
  return RegOpenKeyExW(HKEY_CURRENT_USER, PerUserPath(text.data()).c_str(), 0, KEY_QUERY_VALUE, key);
}

int CRegistryOperations::WriteUserKeyValue(const WCHAR* name, const void* data, DWORD type, DWORD size) {
  HKEY key = OpenUserKey(nullptr);
  if (!key) return 0;
  const LONG written = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

int CRegistryOperations::ReadUserKeyValue(const WCHAR* name, void* buffer, DWORD capacity) {
  HKEY key = OpenUserKey(nullptr);
  if (!key) return 0;
  const LONG read = RegQueryValueExW(key, name, nullptr, nullptr, static_cast<LPBYTE>(buffer), &capacity);
  RegCloseKey(key);
  return read == ERROR_SUCCESS;
}

DWORD CRegistryOperations::ReadPrinterKeyNameIntoStore() {
  std::memset(printerKeyName, 0, sizeof printerKeyName);
  DWORD needed = 0;
  const DWORD read = GetPrinterDataW(printer, Name(kProfileKeyValue), nullptr,
                                     reinterpret_cast<LPBYTE>(printerKeyName), 100, &needed);
  // A name that would reach another key leaves the store without one.
  if (!registry_store::IsPlainKeyName(printerKeyName)) std::memset(printerKeyName, 0, sizeof printerKeyName);
  return read;
}

void CRegistryOperations::GetServerName(WCHAR* buffer, DWORD size) {
  if (!buffer || size < sizeof(WCHAR)) return;
  std::memset(buffer, 0, size);
  DWORD capacity = size - sizeof(WCHAR);  // the terminator stays
  if (!ReadPrinterValue(u"Server", buffer, REG_SZ, &capacity)) std::memset(buffer, 0, size);
}

void CRegistryOperations::GetQueueName(WCHAR* buffer, DWORD size) {
  if (!buffer || size < sizeof(WCHAR)) return;
  std::memset(buffer, 0, size);
  DWORD capacity = size - sizeof(WCHAR);
  if (!ReadPrinterValue(u"Queue", buffer, REG_SZ, &capacity)) std::memset(buffer, 0, size);
}

int CRegistryOperations::GetUserName(WCHAR* buffer) {
  DWORD needed = 0;
  if (GetPrinterDataW(printer, Name(kUserKeyValue), nullptr, nullptr, 0, &needed) == ERROR_MORE_DATA && needed > 0) {
    if (const auto keyName = ReadKeyNameValue(kUserKeyValue, needed + 10)) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, PerUserPath(*keyName).c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        const auto bytes = registry_store::QueryValueBytes(key, u"User", kMaxUserNameBytes);
        RegCloseKey(key);
        if (bytes) {
          registry_store::CopyTerminated(
              registry_store::TextFromBytes(bytes->data(), bytes->size(), kUserNameChars - 1), buffer, kUserNameChars);
          return 1;
        }
      }
    }
  }
  DWORD chars = kUserNameChars;
  return GetUserNameW(buffer, &chars) ? 1 : 0;
}

int CRegistryOperations::GetPortHost(WCHAR* buffer) {
  const std::vector<BYTE> block = registry_store::PrinterInfoBlock(printer, 2);
  if (block.empty()) return 0;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
  registry_store::CopyTerminated(info->pPortName ? PortHost(info->pPortName) : std::u16string(), buffer, 128);
  return 1;
}

std::u16string CRegistryOperations::GetHttpOpenCommand() { return RegisteredHttpOpenCommand(); }
