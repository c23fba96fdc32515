#pragma once
// A printer opened by name for one event, closed when the event ends.

#include <string>

#include "spooler/winspool.h"

class EventPrinter {
 public:
  EventPrinter(LPCWSTR printerName, ACCESS_MASK access) {
    if (!printerName) return;
    std::u16string name = printerName;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    if (!OpenPrinterW(name.data(), &handle_, &defaults)) handle_ = nullptr;
  }
  ~EventPrinter() {
    if (handle_) ClosePrinter(handle_);
  }
  EventPrinter(const EventPrinter&) = delete;
  EventPrinter& operator=(const EventPrinter&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_ = nullptr;
};
