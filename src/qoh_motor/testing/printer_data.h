#pragma once
// Printer data as the settings store leaves it, for tests: written through a handle of its own with
// administrator access, which the device's own handle does not have.

#include <cstdint>
#include <string>
#include <vector>

#include "registry/registry.h"
#include "spooler/winspool.h"

namespace motor_testing {

// The printer's name, as the device's handle knows it.
inline std::u16string PrinterName(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  if (needed == 0 || !GetPrinterW(printer, 2, block.data(), needed, &needed)) return {};
  return reinterpret_cast<const PRINTER_INFO_2W*>(block.data())->pPrinterName;
}

// ERROR_SUCCESS, or the spooler's error.
inline DWORD WithAdminHandle(HANDLE printer, DWORD (*change)(HANDLE admin, const void* context), const void* context) {
  std::u16string name = PrinterName(printer);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE admin = nullptr;
  if (!OpenPrinterW(name.data(), &admin, &defaults)) return GetLastError();
  const DWORD result = change(admin, context);
  ClosePrinter(admin);
  return result;
}

struct PrinterValue {
  const char16_t* name;
  DWORD type;
  const void* bytes;
  DWORD size;
};

inline DWORD SetPrinterBytes(HANDLE printer, const char16_t* name, DWORD type, const void* bytes, DWORD size) {
  const PrinterValue value{name, type, bytes, size};
  return WithAdminHandle(
      printer,
      [](HANDLE admin, const void* context) {
        const auto* v = static_cast<const PrinterValue*>(context);
        return SetPrinterDataW(admin, const_cast<LPWSTR>(v->name), v->type,
                               static_cast<LPBYTE>(const_cast<void*>(v->bytes)), v->size);
      },
      &value);
}

inline DWORD DeletePrinterValue(HANDLE printer, const char16_t* name) {
  return WithAdminHandle(
      printer,
      [](HANDLE admin, const void* context) {
        return DeletePrinterDataW(admin, const_cast<LPWSTR>(static_cast<const char16_t*>(context)));
      },
      name);
}

inline DWORD SetPrinterDword(HANDLE printer, const char16_t* name, DWORD value) {
  return SetPrinterBytes(printer, name, REG_DWORD, &value, sizeof(value));
}

inline DWORD SetPrinterText(HANDLE printer, const char16_t* name, const std::u16string& text) {
  return SetPrinterBytes(printer, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
}

}  // namespace motor_testing
