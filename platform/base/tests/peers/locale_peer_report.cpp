// Test peer: reports what the machine root's seams make this process see, one "name value" line each.

#include <iostream>

#include "base/locale.h"
#include "base/sysinfo.h"
#include "base/winplat.h"

int main() {
  DWORD measure = 0;
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&measure),
                 sizeof measure / sizeof(WCHAR));
  WCHAR user[UNLEN + 1];
  DWORD user_size = UNLEN + 1;
  GetUserNameW(user, &user_size);
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);

  std::cout << "ui_language " << GetUserDefaultUILanguage() << '\n'
            << "user_locale " << GetUserDefaultLCID() << '\n'
            << "nation " << GetUserGeoID(GEOCLASS_NATION) << '\n'
            << "measure " << measure << '\n'
            << "user " << winplat::to_utf8(user) << '\n'
            << "version " << version.dwMajorVersion << '.' << version.dwMinorVersion << '.' << version.dwBuildNumber
            << std::endl;
  return 0;
}
