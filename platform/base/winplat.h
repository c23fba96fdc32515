#pragma once
// The platform's own helpers: machine root, Windows path mapping, text conversion and the clock seam.
// Product code never calls these directly; it reaches them only through the Windows-named calls.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/winapi.h"

namespace winplat {

// ---- Text ----------------------------------------------------------------------------------------
// UTF-16 <-> UTF-8. The lenient forms replace invalid sequences with U+FFFD; the strict forms fail.
WINPLAT_VISIBLE std::string to_utf8(std::u16string_view text);
WINPLAT_VISIBLE std::u16string from_utf8(std::string_view text);
WINPLAT_VISIBLE std::optional<std::u16string> from_utf8_strict(std::string_view text);
WINPLAT_VISIBLE std::optional<std::string> to_utf8_strict(std::u16string_view text);
// One UTF-8 sequence at text[pos]: its code point, or nothing for an invalid sequence; pos moves past what
// was consumed (one byte for an invalid lead).
WINPLAT_VISIBLE std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);
WINPLAT_VISIBLE void append_utf16(std::u16string& out, char32_t code_point);
// Windows-1252, the ANSI code page here. Unmappable characters become '?'.
WINPLAT_VISIBLE std::u16string from_cp1252(std::string_view text);
WINPLAT_VISIBLE std::string to_cp1252(std::u16string_view text, bool* lossy = nullptr);
// ASCII and Latin-1 case folding for case-insensitive names (keys, files, objects).
WINPLAT_VISIBLE char16_t fold_case(char16_t c);
WINPLAT_VISIBLE std::u16string fold_case(std::u16string_view text);
WINPLAT_VISIBLE bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);
// Length of a NUL-terminated wide text.
WINPLAT_VISIBLE std::size_t wide_length(const char16_t* text);

// ---- Machine root --------------------------------------------------------------------------------
// All machine state lives under one folder: $WINPLAT_ROOT, else ~/.local/share/winplat.
// The standard folders (Windows, system, temporary, driver folder) are created on first use.
inline constexpr std::string_view kMachineRootVariable = "WINPLAT_ROOT";
WINPLAT_VISIBLE std::filesystem::path machine_root();

// Windows path of the standard folders, without a trailing backslash.
WINPLAT_VISIBLE std::u16string windows_folder();      // C:\windows
WINPLAT_VISIBLE std::u16string system_folder();       // C:\windows\system32
WINPLAT_VISIBLE std::u16string temp_folder();         // C:\windows\temp
WINPLAT_VISIBLE std::u16string driver_folder();       // C:\windows\system32\spool\drivers\x64\3

// Maps a Windows path into the machine root: "C:\A\b.txt" -> <root>/c/a/b.txt, every existing component
// matched case-insensitively. "Z:\" is the host file system (files outside the root, e.g. the build's
// output folder), as module paths outside the root are reported. A relative path is taken from the
// process's current folder. ".." never climbs above a drive's top. Empty result: not a usable path.
WINPLAT_VISIBLE std::optional<std::filesystem::path> map_path(std::u16string_view windows_path);
// The same in the case the path is written, without looking at the disk: map_path's answer wherever that
// path is there. Empty also for a drive's top folder.
WINPLAT_VISIBLE std::optional<std::filesystem::path> written_host_path(std::u16string_view windows_path);

// The Windows path under which a host path appears (inverse of map_path).
WINPLAT_VISIBLE std::u16string to_windows_path(const std::filesystem::path& host_path);

// The process's current folder as a Windows path (initially the Windows path of the host's working folder).
WINPLAT_VISIBLE std::u16string current_folder();
WINPLAT_VISIBLE bool set_current_folder(std::u16string_view windows_path);

// A folder in the root for the platform's own state (registry database, spool, kernel-object names).
WINPLAT_VISIBLE std::filesystem::path state_folder(std::string_view name);

// ---- Machine identity ----------------------------------------------------------------------------
// The computer name: the host name up to its first dot, upper-case, at most 15 characters.
WINPLAT_VISIBLE std::u16string computer_name();

// ---- Clock seam ----------------------------------------------------------------------------------
// Virtual time: virtual = anchor_virtual + (real - anchor_real) * scale. Without a seam file in the
// machine root, virtual time is real time. Tests speed time up so that waits of seconds cost nothing,
// and move it forward to reach a date.
namespace clock {
// Milliseconds since the Unix epoch, virtual.
WINPLAT_VISIBLE std::int64_t wall_ms();
// Milliseconds of a monotonic virtual clock (GetTickCount64).
WINPLAT_VISIBLE std::int64_t tick_ms();
// How long to really wait for a virtual span of milliseconds (never more than the span).
WINPLAT_VISIBLE std::int64_t real_span_ms(std::int64_t virtual_ms);
// Sleeps for a virtual span.
WINPLAT_VISIBLE void sleep_ms(std::int64_t virtual_ms);
// Sets the seam for this machine root (all processes using it): time runs `scale` times faster from now.
WINPLAT_VISIBLE void set_scale(double scale);
// Moves virtual time forward (or back) by a number of milliseconds.
WINPLAT_VISIBLE void advance_ms(std::int64_t delta_ms);
}  // namespace clock

}  // namespace winplat
