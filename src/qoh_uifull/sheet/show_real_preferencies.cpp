#include "sheet/show_real_preferencies.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/memory.h"
#include "base/modules.h"
#include "base/sysinfo.h"
#include "base/winerror.h"
#include "entry/loaded_description.h"
#include "entry/own_module.h"
#include "settings/debug_trace.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"
#include "sheet/my_property_sheet.h"
#include "ui/afxwin.h"
#include "ui/compstui.h"

namespace {

constexpr DWORD kUserNameCapacity = 256;

// Only a whole driver DEVMODE can be edited in place.
bool WholeDevMode(const DEVMODEW* devMode) {
  return devMode != nullptr && devMode->dmSize >= kPublicDevModeSize &&
         static_cast<std::size_t>(devMode->dmSize) + devMode->dmDriverExtra >= kDriverDevModeSize;
}

void SetUserName(DriverDevMode& devMode) {
  std::fill(std::begin(devMode.UserName), std::end(devMode.UserName), u'\0');
  WCHAR name[kUserNameCapacity] = {};
  DWORD size = kUserNameCapacity;
  if (GetUserNameW(name, &size)) std::copy_n(name, kUserNameCapacity - 1, devMode.UserName);
}

void CopyControllerVersion(CRegistryOperations& store, DriverDevMode& devMode) {
  const std::u16string version = store.ReadControllerVersion();
  if (version.empty()) return;
  const std::size_t count = std::min(version.size(), std::size(devMode.ControllerVersion) - 1);
  std::copy_n(version.begin(), count, devMode.ControllerVersion);
  devMode.ControllerVersion[count] = u'\0';
}

// The user's language, units and show-conflicts choice go into the settings; on the user's first use the
// settings' own become the user's and the default profiles are made. False when those cannot be made.
bool TakeUserSettings(CRegistryOperations& store, DriverDevMode& devMode) {
  std::int32_t stored[3] = {};
  if (store.ReadUserSettings(stored) == ERROR_SUCCESS) {
    devMode.LanguageIndex = stored[0];
    devMode.UnitsMM = stored[1];
    devMode.ShowConflicts = stored[2];
    return true;
  }
  store.SaveUserSettingsFromDevMode(&devMode);
  const int error = store.CreateDefaultProfiles();
  return error == ERROR_SUCCESS || error == ERROR_INSUFFICIENT_BUFFER;
}

}  // namespace

DLLEXPORT int ShowRealPreferencies(HANDLE printer, DEVMODEW* devMode, LPCWSTR caption, CRITICAL_SECTION* lock,
                                   DWORD mode) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->ShowRealPreferencies call");
  std::int32_t result = kSheetResultCancelled;
  PropertySheetContext context;
  context.criticalSection = lock;
  if (!WholeDevMode(devMode)) {
    LeaveCallerLock(context);
    return result;
  }
  auto& settings = *reinterpret_cast<DriverDevMode*>(devMode);
  SetUserName(settings);
  CRegistryOperations store(printer);
  CopyControllerVersion(store, settings);

  LoadedDescription description;
  context.devMode = &settings;
  context.printer = printer;
  context.result = &result;
  context.description = description.get();
  context.moduleInstance = OwnModule();
  context.userDefaultMode = (mode & DM_USER_DEFAULT) != 0 ? 1 : 0;
  if (context.description == nullptr || !TakeUserSettings(store, settings)) {
    LeaveCallerLock(context);
    return result;
  }
  {
    CMyPropertySheet sheet(nullptr, &context, caption);
    sheet.DoModal();
  }
  if (context.reservedBlock != nullptr) LocalFree(context.reservedBlock);
  // The handle is the context's own load: released once, so that other holders of the DLL keep it.
  if (context.languageModule != nullptr) FreeLibrary(context.languageModule);
  context.languageModule = nullptr;
  // A sheet whose Basic page never started has not left the caller's lock yet.
  LeaveCallerLock(context);
  return result;
}
