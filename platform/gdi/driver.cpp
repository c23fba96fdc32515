// Loading a graphics DLL and enabling it: its user-mode answer and its table of entry points.

#include "base/modules.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "gdi/engine.h"

namespace winplat::gdi {

std::shared_ptr<Driver> Driver::load(std::u16string_view file_name, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  const std::string name = to_utf8(file_name);
  if (file_name.empty() || file_name.find_first_of(u"\\/:") != std::u16string_view::npos) {
    *error = "graphics driver \"" + name + "\" is not a file name";
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string path = driver_folder() + u"\\" + std::u16string(file_name);
  std::shared_ptr<Driver> driver(new Driver);
  driver->module_ = LoadLibraryW(path.c_str());
  if (!driver->module_) {
    *error = "graphics driver \"" + name + "\" cannot be loaded from the driver folder";
    return nullptr;
  }
  // A driver without DrvQueryDriverInfo is taken to run in user mode, as the engine does.
  if (auto query = reinterpret_cast<PFN_DrvQueryDriverInfo>(GetProcAddress(driver->module_, "DrvQueryDriverInfo"))) {
    DWORD user_mode = 0, needed = 0;
    if (!query(DRVQUERY_USERMODE, &user_mode, sizeof(user_mode), &needed) || !user_mode) {
      *error = "graphics driver \"" + name + "\" does not run in user mode";
      SetLastError(ERROR_BAD_DRIVER_LEVEL);
      return nullptr;
    }
  }
  auto enable = reinterpret_cast<PFN_DrvEnableDriver>(GetProcAddress(driver->module_, "DrvEnableDriver"));
  if (!enable) {
    *error = "graphics driver \"" + name + "\" has no DrvEnableDriver";
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  DRVENABLEDATA data{};
  if (!enable(DDI_DRIVER_VERSION_NT5_01, sizeof(data), &data) || (data.c != 0 && !data.pdrvfn)) {
    *error = "graphics driver \"" + name + "\" refused DrvEnableDriver";
    SetLastError(ERROR_BAD_DRIVER_LEVEL);
    return nullptr;
  }
  driver->enabled_ = true;
  driver->version_ = data.iDriverVersion;
  for (ULONG i = 0; i < data.c; ++i)
    if (data.pdrvfn[i].iFunc <= INDEX_LAST) driver->entries_[data.pdrvfn[i].iFunc] = data.pdrvfn[i].pfn;
  for (ULONG required : {INDEX_DrvEnablePDEV, INDEX_DrvCompletePDEV, INDEX_DrvDisablePDEV,
                         INDEX_DrvEnableSurface, INDEX_DrvDisableSurface}) {
    if (!driver->entries_[required]) {
      *error = "graphics driver \"" + name + "\" lacks a required entry point (index " +
               std::to_string(required) + ")";
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
  }
  return driver;
}

Driver::~Driver() {
  if (enabled_) {
    if (auto disable = entry<PFN_DrvDisableDriver>(INDEX_DrvDisableDriver)) disable();
  }
  if (module_) FreeLibrary(module_);
}

}  // namespace winplat::gdi
