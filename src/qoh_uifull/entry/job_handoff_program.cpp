#include "entry/job_handoff_program.h"

#include <cstdint>
#include <string_view>

#include "base/process.h"
#include "entry/document_event_printer.h"
#include "entry/job_handoff_mapping.h"
#include "entry/job_handoff_parse.h"
#include "entry/language_dll.h"
#include "entry/outside_program.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "settings/registry_operations.h"

namespace {

constexpr std::size_t kHostChars = 600;
constexpr std::size_t kServerNameChars = 300;

// The option's two characters and its value quoted by the command-line rules: a quotation mark inside the
// value and the backslashes before it or before the closing mark are escaped, so that a printer name or host
// from printer data stays one option.
void AppendOption(std::u16string& line, char16_t letter, std::u16string_view value) {
  if (!line.empty()) line += u' ';
  line += u'-';
  line += letter;
  line += u'"';
  std::size_t backslashes = 0;
  for (const char16_t c : value) {
    if (c == u'\\') {
      ++backslashes;
    } else {
      if (c == u'"') line.append(backslashes + 1, u'\\');
      backslashes = 0;
    }
    line += c;
  }
  line.append(backslashes, u'\\');
  line += u'"';
}

std::int32_t ProgramLanguageIndex(CRegistryOperations& store) {
  std::int32_t settings[3] = {};
  if (store.ReadUserSettings(settings) == ERROR_SUCCESS) return settings[0];
  std::int32_t index = 0;
  store.GetLanguageIndex(&index);
  return index;
}

std::u16string ProgramHost(CRegistryOperations& store, int useServerName) {
  if (useServerName) {
    WCHAR server[kServerNameChars + 1] = {};
    store.GetServerName(server, sizeof server);
    return server;
  }
  WCHAR host[kHostChars + 1] = {};
  store.ReadPrinterHostValue(host, sizeof host);
  return host;
}

}  // namespace

std::u16string JobHelperCommandLine(const std::u16string& printerName, const std::u16string& host,
                                    const std::u16string* mappingName, std::uint32_t languageIndex,
                                    std::uint32_t optionMask) {
  std::u16string line;
  AppendOption(line, u'P', printerName);
  AppendOption(line, u'C', host);
  if (mappingName) AppendOption(line, u'F', *mappingName);
  AppendOption(line, u'L', UnsignedDecimalText(languageIndex));
  AppendOption(line, u'M', UnsignedDecimalText(optionMask));
  return line;
}

int StartJobHelper(HANDLE printer, int useServerName, const std::u16string& mappingName) {
  CRegistryOperations store(printer);
  const std::int32_t languageIndex = ProgramLanguageIndex(store);
  std::int32_t optionMask = 0;
  ReadDefMaskKey(printer, optionMask);
  const std::u16string host = ProgramHost(store, useServerName);
  if (host.empty()) return kHelperNotRun;
  std::u16string printerName;
  if (!ReadPrinterName(printer, printerName)) return kHelperDone;
  std::u16string directory;
  if (!ReadDriverDirectory(printer, directory)) return kHelperNotRun;

  OutsideProgramLaunch launch;
  launch.applicationName = directory + u"\\" + kJobHandoffProgram;
  launch.commandLine = JobHelperCommandLine(printerName, host, useServerName ? nullptr : &mappingName,
                                            static_cast<std::uint32_t>(languageIndex),
                                            static_cast<std::uint32_t>(optionMask));
  launch.creationFlags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | NORMAL_PRIORITY_CLASS;
  launch.inheritHandles = true;
  const OutsideProgramResult result = RunOutsideProgram(launch);
  switch (result.end) {
    case OutsideProgramEnd::NotStarted:
      SetLastError(result.startError);
      ReportModuleError(nullptr, printer, languageIndex, CString(launch.applicationName));
      return kHelperNotRun;
    case OutsideProgramEnd::TimedOut:
      // Whatever the program wrote so far is no answer.
      DebugTrace("----->StartJobHelper - no answer within the time limit");
      if (!useServerName) ReleaseCreatorHandle(mappingName);
      return kHelperDone;
    case OutsideProgramEnd::Ended:
      break;
  }
  return result.exitCode == kHelperExit2 || result.exitCode == kHelperExit7 ? static_cast<int>(result.exitCode)
                                                                            : kHelperDone;
}
