#pragma once
// A printer's printer interface DLL, reached as an application reaches it: the printer (opened by name
// when the caller has no handle), its driver's configuration file from GetPrinterDriverW, loaded by that
// file name and freed when done.

#include <string>

#include "ui/compstui.h"

namespace winplat::ui {

class PrinterInterface {
 public:
  // `printer` may be null, then `name` is opened (and closed again at the end).
  PrinterInterface(HANDLE printer, LPCWSTR name);
  ~PrinterInterface();
  PrinterInterface(const PrinterInterface&) = delete;
  PrinterInterface& operator=(const PrinterInterface&) = delete;

  // The entry point, or null with the last error set (the printer, its driver or the export is missing).
  FARPROC entry(const char* export_name) const;
  HANDLE printer() const { return printer_; }
  LPWSTR printer_name() { return name_.data(); }

 private:
  HANDLE printer_ = nullptr;
  bool opened_here_ = false;
  std::u16string name_;
  HMODULE module_ = nullptr;
};

}  // namespace winplat::ui
