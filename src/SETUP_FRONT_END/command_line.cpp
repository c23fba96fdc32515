#include "command_line.h"

namespace {

constexpr std::u16string_view kVerySilent = u"/VERYSILENT";

bool Holds(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::optional<std::u16string> SwitchValue(std::u16string_view text, std::u16string_view name) {
  const std::size_t at = text.rfind(name);
  if (at == std::u16string_view::npos) return std::nullopt;
  // The value belongs to its switch only when its opening quote follows it: the first quote further on may
  // open another switch's value.
  std::size_t opening = at + name.size();
  while (opening < text.size() && IsBlank(text[opening])) ++opening;
  if (opening == text.size() || text[opening] != u'"') return std::nullopt;
  const std::size_t closing = text.find(u'"', opening + 1);
  if (closing == std::u16string_view::npos) return std::nullopt;
  return std::u16string(text.substr(opening + 1, closing - opening - 1));
}

bool ParseCommandSwitch(std::u16string_view line, FrontEndCommandLine& parsed) {
  if (Holds(line, u"/validate")) parsed.validateOnly = true;
  std::optional<std::u16string> command = SwitchValue(line, u"/cmd");
  if (!command || command->empty()) return false;
  if (const std::size_t silent = command->rfind(kVerySilent); silent != std::u16string::npos) {
    command->erase(0, silent + kVerySilent.size());
  }
  parsed.commandText = std::move(*command);
  return true;
}

bool ParseSetupMode(FrontEndCommandLine& parsed) {
  const std::u16string_view command = parsed.commandText;
  if (Holds(command, u"-h")) return false;
  // Each test that matches overrides the ones before.
  if (Holds(command, u"-Gr")) {
    parsed.setupMode = kSetupModeRemoval;
    parsed.silent = false;
  }
  if (Holds(command, u"-r")) {
    parsed.setupMode = kSetupModeRemoval;
    parsed.silent = true;
  }
  if (Holds(command, u"-u")) {
    parsed.setupMode = kSetupModeInstallation;
    parsed.silent = true;
  }
  return true;
}

bool ParseResourceFolders(std::u16string_view line, FrontEndCommandLine& parsed) {
  for (const auto& [name, slot] : {std::pair{u"/res", &parsed.resourceFolder},
                                   std::pair{u"/x86", &parsed.x86PackageInf},
                                   std::pair{u"/x64", &parsed.x64PackageInf}}) {
    std::optional<std::u16string> value = SwitchValue(line, name);
    if (!value || value->empty()) return false;
    *slot = std::move(*value);
  }
  return true;
}

FrontEndCommandLine ParseFrontEndCommandLine(std::u16string_view line, std::u16string_view programFolder) {
  FrontEndCommandLine parsed;
  if (!ParseCommandSwitch(line, parsed) || !ParseSetupMode(parsed)) return parsed;
  if (parsed.IsInteractiveRemoval()) {
    parsed.resourceFolder = programFolder;
  } else if (!ParseResourceFolders(line, parsed)) {
    return parsed;
  }
  parsed.accepted = true;
  return parsed;
}
