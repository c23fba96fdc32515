#pragma once
// Profile files ("*.cnf"): the current layout, a 20-byte "MC" header and the profile as a tagged text
// scrambled from byte 20 on, and the two layouts of the previous driver generation, which carry its
// 968-byte settings record and are read only. Reading never changes the caller's settings unless the whole
// file was accepted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"
#include "settings/driver_devmode.h"
#include "settings/printer_description.h"
#include "sheet/stamp_settings.h"

inline constexpr std::size_t kProfileHeaderBytes = 20;
inline constexpr std::int32_t kProfileModelError = 1021;    // another printer model's file
inline constexpr std::int32_t kProfileInvalidError = 1023;  // not a valid profile file

// What the reader needs of the printer: its description (model, stamp defaults) and, when the printer has
// them, its own unit setting and page-size filter, which win over the file's.
struct ProfileReadEnvironment {
  const PrinterDescription* description = nullptr;
  std::optional<std::int32_t> unitsMM;
  std::optional<std::array<std::int32_t, 7>> paperFilter;  // Iso, Ansi, Jis, Archi, Japan, IsoA, IsoB
};

// The environment of a printer: the description given, the unit setting and filter from the settings store.
ProfileReadEnvironment ReadProfileEnvironment(HANDLE printer, const PrinterDescription* description);

// The profile text: declaration, "Template" root, the profile's elements in their fixed order.
std::u16string BuildProfileText(const DriverDevMode& settings, const StampSettings& stamp, std::int32_t model);

// Reads a profile text into the settings and the stamp record. 0 when read; kProfileModelError or
// kProfileInvalidError when refused, and then both are as they were.
std::int32_t ParseProfileText(std::u16string_view text, const ProfileReadEnvironment& environment,
                              DriverDevMode& settings, StampSettings& stamp);

// Whether the reader takes this number for the integer element of that name: it fits every field the element
// fills and passes the element's check. Files of the older layouts are held to the same limits.
bool IsAcceptedProfileNumber(std::u16string_view element, std::int64_t value);

// A whole file of the current layout, unscrambled: header, then the text's bytes (to be scrambled from
// kProfileHeaderBytes on when written).
std::vector<BYTE> BuildProfileFile(const DriverDevMode& settings, const StampSettings& stamp, std::int32_t model);

enum class ProfileImportOutcome {
  Imported,  // settings and stamp record now hold the file's profile
  Refused,   // errorCode tells why; nothing changed
  Ignored,   // an older file without a settings record; nothing changed, nothing to tell
};
struct ProfileImportResult {
  ProfileImportOutcome outcome = ProfileImportOutcome::Ignored;
  std::int32_t errorCode = 0;
};

// Reads a file of any of the three layouts as it stands on disk. Older layouts go through the legacy
// conversion over the given settings, with the printer's stamp defaults (from `printer`) as stamp record.
ProfileImportResult ImportProfileBytes(std::span<const BYTE> file, const ProfileReadEnvironment& environment,
                                       HANDLE printer, DriverDevMode& settings, StampSettings& stamp);
