#include "spooler/driver_interface.h"

#include <string>

#include "base/modules.h"
#include "spooler/devmode_image.h"
#include "spooler/driver_info.h"
#include "spooler/loaded_drivers.h"

namespace winplat::spooler {
namespace {

// No DEVMODE a driver answers is this large; a larger size is a driver fault.
constexpr LONG kLargestDevMode = 64 * 1024;

// A DEVMODE as the driver filled the buffer, cut to the size it states; empty when it is no DEVMODE.
std::vector<BYTE> answered_devmode(std::vector<BYTE> buffer) {
  const std::size_t size = stated_devmode_size(buffer);
  if (size == 0 || size > buffer.size()) return {};
  buffer.resize(size);
  return buffer;
}

// The driver's default DEVMODE: the size query, then the call.
std::vector<BYTE> default_devmode(PFN_DrvConvertDevMode call, std::u16string& printer) {
  LONG needed = 0;
  call(printer.data(), nullptr, nullptr, &needed, CDM_DRIVER_DEFAULT);
  if (needed < static_cast<LONG>(offsetof(DEVMODEW, dmFields)) || needed > kLargestDevMode) return {};
  std::vector<BYTE> buffer(static_cast<std::size_t>(needed));
  LONG size = needed;
  if (!call(printer.data(), nullptr, reinterpret_cast<PDEVMODEW>(buffer.data()), &size, CDM_DRIVER_DEFAULT)) return {};
  return answered_devmode(std::move(buffer));
}

}  // namespace

DriverInterface::DriverInterface(const DriverRecord& driver, bool for_printer) {
  if (driver.config_file.empty()) return;
  const std::u16string path = driver.path_of(driver.config_file);
  module_ = LoadLibraryW(path.c_str());
  if (module_ && for_printer) hold_driver_file(path);
}

DriverInterface::~DriverInterface() {
  if (module_) FreeLibrary(module_);
}

void* DriverInterface::find(const char* name) const { return reinterpret_cast<void*>(GetProcAddress(module_, name)); }

void notify_printer_event(const DriverRecord& driver, std::u16string_view printer, INT event, DWORD flags) {
  DriverInterface dll(driver, true);
  if (const auto call = dll.entry<PFN_DrvPrinterEvent>("DrvPrinterEvent")) {
    std::u16string name(printer);
    call(name.data(), event, flags, 0);
  }
}

void notify_driver_event(const DriverRecord& driver, DWORD event, LPARAM lparam) {
  DriverInterface dll(driver, false);
  const auto call = dll.entry<PFN_DrvDriverEvent>("DrvDriverEvent");
  if (!call) return;
  constexpr DWORD kLevel = 3;
  InfoPacker sizing(nullptr, 0, sizeof(DRIVER_INFO_3W), 1);
  pack_driver_info(kLevel, driver, sizing, 0);
  std::vector<BYTE> info(sizing.needed());
  InfoPacker packer(info.data(), static_cast<DWORD>(info.size()), sizeof(DRIVER_INFO_3W), 1);
  pack_driver_info(kLevel, driver, packer, 0);
  call(event, kLevel, info.data(), lparam);
}

void upgrade_printer(const DriverRecord& driver, std::u16string_view printer, std::u16string_view old_directory) {
  DriverInterface dll(driver, true);
  if (const auto call = dll.entry<PFN_DrvUpgradePrinter>("DrvUpgradePrinter")) {
    std::u16string name(printer);
    std::u16string directory(old_directory);
    DRIVER_UPGRADE_INFO_1W info{name.data(), directory.data()};
    call(1, reinterpret_cast<LPBYTE>(&info));
  }
}

std::vector<BYTE> driver_default_devmode(const DriverRecord& driver, std::u16string_view printer) {
  DriverInterface dll(driver, true);
  const auto call = dll.entry<PFN_DrvConvertDevMode>("DrvConvertDevMode");
  std::u16string name(printer);
  return call ? default_devmode(call, name) : std::vector<BYTE>{};
}

std::vector<BYTE> convert_devmode(const DriverRecord& driver, std::u16string_view printer,
                                  const std::vector<BYTE>& devmode) {
  DriverInterface dll(driver, true);
  const auto call = dll.entry<PFN_DrvConvertDevMode>("DrvConvertDevMode");
  if (!call || devmode.empty()) return devmode;
  // The driver's own default tells the version and size to convert to.
  std::u16string name(printer);
  std::vector<BYTE> target = default_devmode(call, name);
  if (target.empty()) return devmode;
  std::vector<BYTE> input = devmode;
  LONG size = static_cast<LONG>(target.size());
  if (!call(name.data(), reinterpret_cast<PDEVMODEW>(input.data()), reinterpret_cast<PDEVMODEW>(target.data()), &size,
            CDM_CONVERT)) {
    return devmode;
  }
  std::vector<BYTE> converted = answered_devmode(std::move(target));
  return converted.empty() ? devmode : converted;
}

}  // namespace winplat::spooler
