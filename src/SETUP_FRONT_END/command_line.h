#pragma once
// The setup program's command line: "/validate"; "/cmd" with a quoted command text that chooses the mode
// ("-h", "-Gr", "-r", "-u", and "/VERYSILENT" in front of the part that counts); "/res", "/x86" and "/x64",
// each with a quoted path. Switch names are case-sensitive and the last occurrence of a switch counts; a
// switch starts the line or follows a blank, and text inside quotes is never a switch.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::int32_t kSetupModeInstallation = 1;
inline constexpr std::int32_t kSetupModeRemoval = 2;

struct FrontEndCommandLine {
  bool accepted = false;
  bool validateOnly = false;
  std::u16string commandText;
  std::int32_t setupMode = kSetupModeInstallation;
  bool silent = false;
  std::u16string resourceFolder;
  std::u16string x86PackageInf;
  std::u16string x64PackageInf;

  bool IsInteractiveRemoval() const { return setupMode == kSetupModeRemoval && !silent; }
};

// The text between the double quote that follows the last occurrence of the switch (after blanks) and the
// next double quote; nothing when the switch is missing, when anything else follows it, or when the value
// has no closing quote.
std::optional<std::u16string> SwitchValue(std::u16string_view line, std::u16string_view name);

// "/validate" and the command text; false rejects the line.
bool ParseCommandSwitch(std::u16string_view line, FrontEndCommandLine& parsed);
// The mode from the command text; false rejects the line.
bool ParseSetupMode(FrontEndCommandLine& parsed);
// The resource folder and the two package INFs, in that order; false rejects the line (the values read
// before the failing switch stay).
bool ParseResourceFolders(std::u16string_view line, FrontEndCommandLine& parsed);

// The whole line. An interactive removal takes `programFolder` (the program's own folder with its closing
// backslash) as its resource folder and reads no path switch.
FrontEndCommandLine ParseFrontEndCommandLine(std::u16string_view line, std::u16string_view programFolder);
