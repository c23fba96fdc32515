#include "command_line.h"

namespace {

constexpr std::u16string_view kVerySilent = u"/VERYSILENT";

bool Holds(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Where the last occurrence of the switch begins. Only a word of the line's own counts, one that starts the
// line or follows a blank outside quotes: a path or command text may hold a switch's name ("C:\Drivers/x86").
std::optional<std::size_t> FindSwitch(std::u16string_view line, std::u16string_view name) {
  std::optional<std::size_t> last;
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == u'"') {
      quoted = !quoted;
    } else if (!quoted && (at == 0 || IsBlank(line[at - 1])) && line.substr(at).starts_with(name)) {
      last = at;
    }
  }
  return last;
}

}  // namespace

std::optional<std::u16string> SwitchValue(std::u16string_view line, std::u16string_view name) {
  const std::optional<std::size_t> at = FindSwitch(line, name);
  if (!at) return std::nullopt;
  // The value belongs to its switch only when its opening quote follows it: the first quote further on may
  // open another switch's value.
  std::size_t opening = *at + name.size();
  while (opening < line.size() && IsBlank(line[opening])) ++opening;
  if (opening == line.size() || line[opening] != u'"') return std::nullopt;
  const std::size_t closing = line.find(u'"', opening + 1);
  if (closing == std::u16string_view::npos) return std::nullopt;
  return std::u16string(line.substr(opening + 1, closing - opening - 1));
}

bool ParseCommandSwitch(std::u16string_view line, FrontEndCommandLine& parsed) {
  if (FindSwitch(line, u"/validate")) parsed.validateOnly = true;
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
