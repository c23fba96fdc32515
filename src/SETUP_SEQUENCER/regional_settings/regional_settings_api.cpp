/*
 * Loads the driver's user-interface library at run time and hands out its regional settings
 * object. The file name is stored first with SetRegionalSettingDllName. LoadRegionalSettingApi
 * joins that name to a folder, loads the library, resolves the export and gives the object the
 * module handle. ReleaseRegionalSettingApi frees that handle after Release. The stored name and
 * the last error live in one mutex-guarded static that all callers share.
 */
#include "regional_settings/regional_settings_api.h"

#include <mutex>
#include <new>
#include <string>

#include "base/modules.h"
#include "ui/afxwin.h"

namespace {

using CreateRegionalSettingApi = IRegionalSettingsAPI* (*)(HANDLE printer);

// The name and the error are the sequencer's, shared by whichever thread opens the dialog.
struct LoaderState {
  std::mutex lock;
  std::u16string fileName;
  RegionalLoaderError error = kLoaderOk;
};

// Function-local static, so it is built on first use, whatever the order of static initialisation.
LoaderState& State() {
  static LoaderState state;
  return state;
}

void SetError(RegionalLoaderError error) {
  const std::lock_guard guard(State().lock);
  State().error = error;
}

std::u16string LibraryPath(std::u16string_view folder, const std::u16string& fileName) {
  std::u16string path(folder);
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  return path + fileName;
}

}  // namespace

bool SetRegionalSettingDllName(std::u16string_view fileName) {
  LoaderState& state = State();
  const std::lock_guard guard(state.lock);
  if (fileName.empty()) {
    state.fileName.clear();
    state.error = kLoaderNoFileName;
    return false;
  }
  try {
    state.fileName.assign(fileName);
  } catch (const std::bad_alloc&) {
    state.fileName.clear();
    state.error = kLoaderNoMemory;
    return false;
  }
  state.error = kLoaderOk;
  return true;
}

IRegionalSettingsAPI* LoadRegionalSettingApi(std::u16string_view folder, HANDLE printer) {
  std::u16string path;
  {
    LoaderState& state = State();
    const std::lock_guard guard(state.lock);
    if (state.fileName.empty()) {
      state.error = kLoaderNoFileName;
      return nullptr;
    }
    try {
      path = LibraryPath(folder, state.fileName);
    } catch (const std::bad_alloc&) {
      state.error = kLoaderNoMemory;
      return nullptr;
    }
  }
  // The lock was released at the end of the block above, so a slow load holds up no other caller
  // of State().
  HMODULE library = nullptr;
  {
    // The library resolves its own dependencies as the sequencer's module would.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    library = LoadLibraryW(path.c_str());
  }
  if (library == nullptr) {
    // The last error is read at once, before any other call can overwrite the thread's value.
    SetError(GetLastError() == ERROR_MOD_NOT_FOUND ? kLoaderLibraryNotFound : kLoaderLibraryNotLoaded);
    return nullptr;
  }
  const auto create = reinterpret_cast<CreateRegionalSettingApi>(GetProcAddress(library, "createRegionalSettingAPI"));
  if (create == nullptr) {
    FreeLibrary(library);
    SetError(kLoaderNoExport);
    return nullptr;
  }
  // The error is cleared before the object is asked for, so a null object leaves error 0.
  SetError(kLoaderOk);
  IRegionalSettingsAPI* api = create(printer);
  if (api == nullptr) {
    FreeLibrary(library);
    return nullptr;
  }
  // The handle travels with the object; ReleaseRegionalSettingApi reads it back to free the
  // library.
  api->SetModule(library);
  return api;
}

RegionalLoaderError RegionalSettingLoaderError() {
  const std::lock_guard guard(State().lock);
  return State().error;
}

void ReleaseRegionalSettingApi(IRegionalSettingsAPI* api) {
  if (api == nullptr) return;
  // The handle is read before Release, because Release deletes the object.
  const HMODULE library = api->GetModule();
  api->Release();
  if (library != nullptr) FreeLibrary(library);
}
