#pragma once
// Seams that tests (and scripted runs) set in the machine root, so that every process of the root sees
// them: the user name, the Windows version the machine reports and its locale.
// Product code never calls these; it sees their effect through GetUserNameW, GetVersionExW, GetLocaleInfoW ...

#include <string>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::seams {

// ---- User --------------------------------------------------------------------------------------
// The user the machine reports: the seam when set, else the host's login name.
WINPLAT_VISIBLE std::u16string user_name();
// An empty name removes the seam.
WINPLAT_VISIBLE void set_user_name(std::u16string_view name);

// ---- Windows version ---------------------------------------------------------------------------
struct OsProfile {
  DWORD major = 6;
  DWORD minor = 1;
  DWORD build = 7601;
  WORD service_pack_major = 1;
  WORD service_pack_minor = 0;
  std::u16string service_pack = u"Service Pack 1";
  WORD suite_mask = 0x0100;  // VER_SUITE_SINGLEUSERTS, as a workstation reports
  BYTE product_type = 1;     // VER_NT_WORKSTATION
};
// Default: Windows 7 SP1 workstation.
WINPLAT_VISIBLE OsProfile os_profile();
WINPLAT_VISIBLE void set_os_profile(const OsProfile& profile);

// ---- Locale ------------------------------------------------------------------------------------
struct LocaleProfile {
  LCID user_locale = 0x0409;
  LCID system_locale = 0x0409;
  LANGID user_ui_language = 0x0409;
  LANGID system_ui_language = 0x0409;
  GEOID nation = 244;  // United States
  // Installed language groups: bit n stands for group n (1..17); all are installed by default.
  DWORD installed_language_groups = 0x3FFFE;
};
// Default: US English.
WINPLAT_VISIBLE LocaleProfile locale();
WINPLAT_VISIBLE void set_locale(const LocaleProfile& profile);

}  // namespace winplat::seams
