#pragma once
// A DC of the plotter's printer for asking its driver, opened by the names of the definition's meta
// capabilities, and deleted when it goes.

#include "cad/ht_plotter_definition.h"
#include "gdi/wingdi.h"

namespace jiv_gdi {

class PrinterInformation {
 public:
  PrinterInformation(const std::u16string& driver, const std::u16string& device, const DEVMODEW* devmode)
      : dc_(CreateDCW(driver.c_str(), device.c_str(), nullptr, devmode)) {}
  // The printer of the definition (none without meta capabilities).
  PrinterInformation(const HT_GDI_Plotter_Definition& definition, const DEVMODEW* devmode)
      : dc_(definition.meta_capabilities() ? CreateDCW(definition.meta_capabilities()->driver_name.c_str(),
                                                       definition.meta_capabilities()->device_name.c_str(),
                                                       nullptr, devmode)
                                           : nullptr) {}
  ~PrinterInformation() {
    if (dc_) DeleteDC(dc_);
  }
  PrinterInformation(const PrinterInformation&) = delete;
  PrinterInformation& operator=(const PrinterInformation&) = delete;

  HDC dc() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace jiv_gdi
