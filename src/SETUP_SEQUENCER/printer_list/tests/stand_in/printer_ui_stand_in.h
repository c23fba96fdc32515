#pragma once
// A stand-in of a driver's user-interface library for tests: its "ShowPrinterProperties" records each call
// (the printer named by the handle, the language code, the parent window) where a test reads it. The test
// keeps the library loaded through its own handle, so the record outlives the caller's FreeLibrary.

#include <string>

#include "base/modules.h"
#include "base/winplat.h"

struct ShowPrinterPropertiesCall {
  int count = 0;                    // calls since the last reset
  char16_t printerName[256] = {};   // read from the handle; empty for a null or unknown handle
  unsigned language = 0;
  HWND parent = nullptr;
};

extern "C" {
using LastShowPrinterPropertiesCallFunction = const ShowPrinterPropertiesCall* (*)();
using ResetShowPrinterPropertiesCallsFunction = void (*)();
}

// The stand-in loaded for a test: the built library, or a copy of it at another Windows path.
class PrinterUiStandIn {
 public:
#ifdef VELNOR_PRINTER_UI_STAND_IN
  PrinterUiStandIn() : PrinterUiStandIn(winplat::to_windows_path(VELNOR_PRINTER_UI_STAND_IN)) {}
#endif
  explicit PrinterUiStandIn(std::u16string path) : path_(std::move(path)), module_(LoadLibraryW(path_.c_str())) {
    if (!module_) return;
    last_ = reinterpret_cast<LastShowPrinterPropertiesCallFunction>(
        GetProcAddress(module_, "LastShowPrinterPropertiesCall"));
    reset_ = reinterpret_cast<ResetShowPrinterPropertiesCallsFunction>(
        GetProcAddress(module_, "ResetShowPrinterPropertiesCalls"));
    if (reset_) reset_();
  }
  ~PrinterUiStandIn() {
    if (module_) FreeLibrary(module_);
  }
  PrinterUiStandIn(const PrinterUiStandIn&) = delete;
  PrinterUiStandIn& operator=(const PrinterUiStandIn&) = delete;

  bool Loaded() const { return last_ && reset_; }
  const std::u16string& Path() const { return path_; }
  const ShowPrinterPropertiesCall& LastCall() const { return *last_(); }

 private:
  std::u16string path_;
  HMODULE module_;
  LastShowPrinterPropertiesCallFunction last_ = nullptr;
  ResetShowPrinterPropertiesCallsFunction reset_ = nullptr;
};
