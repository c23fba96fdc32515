#pragma once
// Seams that tests (and scripted runs) set in the machine root, so that every process of the root sees
// them: the user name, the Windows version the machine reports and its locale.
// Product code never calls these; it sees their effect through GetUserNameW, GetVersionExW, GetLocaleInfoW ...

#include <filesystem>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/wintypes.h"

namespace winplat::seams {

// ---- Seam files ----------------------------------------------------------------------------------
// Each seam is one small "key=value" text in the root, replaced whole on every write, so that a reader in
// another process sees the old seam or the new one. The areas keep their own seams in them too. A process
// keeps what it read until a seam of the root is written again through these calls (base/seam_changes.h):
// then every process of the root reads the seams anew at its next call.
using SeamValues = std::map<std::string, std::string>;
SeamValues read_seam(std::string_view name);
void write_seam(std::string_view name, const SeamValues& values);
void remove_seam(std::string_view name);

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
  bool server_r2 = false;    // GetSystemMetrics(SM_SERVERR2): the R2 release of Windows Server 2003
  WORD processor_architecture = 9;  // PROCESSOR_ARCHITECTURE_AMD64; 0 (PROCESSOR_ARCHITECTURE_INTEL) for x86
};
// Default: Windows 7 SP1 workstation on x64.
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

// ---- Free disk space ----------------------------------------------------------------------------
// The bytes GetDiskFreeSpaceExW reports free (to the caller and in all) on every folder of the root; nothing
// removes the seam, and the host volume's free space counts again.
WINPLAT_VISIBLE std::optional<std::uint64_t> free_disk_space();
WINPLAT_VISIBLE void set_free_disk_space(std::optional<std::uint64_t> bytes);

// ---- Folders that refuse writes -----------------------------------------------------------------
// Every write inside the folder (creating, writing, truncating, deleting or renaming a file, making or
// removing a folder, changing attributes) fails with ERROR_ACCESS_DENIED in every process of the root, as a
// folder without write permission does: tests run as root, whom permissions never refuse. Reads still work.
WINPLAT_VISIBLE void set_folder_refuses_writes(std::u16string_view windows_folder, bool refuses);
// Whether a host path (mapped from a Windows path) lies inside such a folder.
WINPLAT_VISIBLE bool refuses_writes(const std::filesystem::path& host_path);

}  // namespace winplat::seams
