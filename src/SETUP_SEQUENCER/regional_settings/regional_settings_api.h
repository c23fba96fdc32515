#pragma once
// The regional settings of a printer as the driver's user-interface library offers them: the interface its
// export "createRegionalSettingAPI" answers, bound through the vtable, and the loader that finds the export.

#include <cstdint>
#include <string_view>

#include "base/wintypes.h"

// The six page-size families of every six-value array, in this order, and their states.
enum RegionalFamily { kFamilyIsoA, kFamilyIsoB, kFamilyAnsi, kFamilyArchitectural, kFamilyJis, kFamilyJapan };
inline constexpr int kFamilyCount = 6;
inline constexpr int kFamilyOff = 0;
inline constexpr int kFamilyOn = 1;
inline constexpr int kFamilyNotOffered = 2;

// The library's object, in its slot order. The value operations answer 0 on success, 1 for a value out of
// range or nothing to store, 2 when the printer's settings cannot be read. Release deletes the object.
class IRegionalSettingsAPI {
 public:
  virtual int GetUnits(int* units) = 0;  // 0 millimetres, 1 inches
  virtual int SetUnits(int units) = 0;
  virtual int GetLanguage(int* driverLanguage) = 0;  // the driver's language index 0 to 19
  virtual int SetLanguage(int driverLanguage) = 0;
  virtual int GetPageSizeFilter(int states[kFamilyCount]) = 0;
  virtual int SetPageSizeFilter(const int states[kFamilyCount]) = 0;
  virtual HMODULE GetModule() = 0;
  virtual void SetModule(HMODULE module) = 0;
  virtual void Release() = 0;

 protected:
  ~IRegionalSettingsAPI() = default;
};

// What the last name setting or load came to.
enum RegionalLoaderError : std::int32_t {
  kLoaderOk = 0,
  kLoaderNoFileName = 1,
  kLoaderLibraryNotFound = 2,
  kLoaderLibraryNotLoaded = 3,
  kLoaderNoExport = 4,
  kLoaderNoMemory = 5,
};

// Keeps the library's file name for the next load, replacing the one before; an empty name leaves none (false,
// error 1), so that no later load takes a library named for another.
bool SetRegionalSettingDllName(std::u16string_view fileName);

// Loads the library from the folder (a backslash is put between folder and name unless the folder is empty or
// ends with one) and asks it for an object bound to the printer; the object keeps the library's handle
// (SetModule), which its user frees after Release. Null when anything is missing; the loader error says what.
// A library that answers no object is freed again and gives null with error 0.
IRegionalSettingsAPI* LoadRegionalSettingApi(std::u16string_view folder, HANDLE printer);

// The error of the last SetRegionalSettingDllName or LoadRegionalSettingApi.
RegionalLoaderError RegionalSettingLoaderError();

// Releases the object and frees the library it was loaded from; nothing for null.
void ReleaseRegionalSettingApi(IRegionalSettingsAPI* api);
