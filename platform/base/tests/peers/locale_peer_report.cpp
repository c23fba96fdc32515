// Test peer: reports what the machine root's seams make this process see, one "name value" line each.

#include <iostream>

#include "base/locale.h"
#include "base/process.h"
#include "base/seams.h"
#include "base/sysinfo.h"
#include "base/winplat.h"

int main() {
  DWORD measure = 0;
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&measure),
                 sizeof measure / sizeof(WCHAR));
  WCHAR user[UNLEN + 1];
  DWORD user_size = UNLEN + 1;
  GetUserNameW(user, &user_size);
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&version));
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  BOOL wow64 = TRUE;
  IsWow64Process(GetCurrentProcess(), &wow64);

  std::cout << "ui_language " << GetUserDefaultUILanguage() << '\n'
            << "user_locale " << GetUserDefaultLCID() << '\n'
            << "nation " << GetUserGeoID(GEOCLASS_NATION) << '\n'
            << "measure " << measure << '\n'
            << "user " << winplat::to_utf8(user) << '\n'
            << "version " << version.dwMajorVersion << '.' << version.dwMinorVersion << '.' << version.dwBuildNumber
            << '\n'
            << "service_pack " << version.wServicePackMajor << '\n'
            << "product_type " << int{version.wProductType} << '\n'
            << "processor " << system.wProcessorArchitecture << '\n'
            << "wow64 " << wow64 << '\n'
            // The one user32 answer of the profile (GetSystemMetrics(SM_SERVERR2)), as the seam holds it.
            << "server_r2 " << winplat::seams::os_profile().server_r2 << std::endl;
  return 0;
}
