#include "settings/hyperlink.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/files.h"
#include "base/handles.h"
#include "base/process.h"
#include "base/strings.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"

namespace {

constexpr std::u16string_view kFallbackBrowser = u"\\dllcache\\iexplore.exe";

bool IsUnreserved(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
         c == u'_' || c == u'~';
}

std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  if (!upper.empty()) CharUpperW(upper.data());
  return upper;
}

// The URL without its leading blanks when it is an http or https URL that can travel as one argument.
std::optional<std::u16string_view> QualifiedUrl(std::u16string_view url) {
  const std::size_t start = url.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return std::nullopt;
  url.remove_prefix(start);
  const std::u16string upper = Upper(url.substr(0, 8));
  if (!upper.starts_with(u"HTTP://") && !upper.starts_with(u"HTTPS://")) return std::nullopt;
  for (const char16_t c : url) {
    if (c < 0x20 || c == 0x7F || c == u'"') return std::nullopt;
  }
  return url;
}

// The program that the registered command starts: its quoted path, or its text up to ".exe".
std::u16string ProgramOfCommand(std::u16string_view command) {
  const std::size_t start = command.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return {};
  command.remove_prefix(start);
  if (command.front() == u'"') {
    const std::size_t close = command.find(u'"', 1);
    return close == std::u16string_view::npos ? std::u16string() : std::u16string(command.substr(1, close - 1));
  }
  const std::size_t exe = Upper(command).find(u".EXE");
  return exe == std::u16string::npos ? std::u16string() : std::u16string(command.substr(0, exe + 4));
}

std::u16string FallbackBrowser() {
  std::array<WCHAR, MAX_PATH> folder{};
  const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  const std::u16string system =
      length > 0 && length < folder.size() ? std::u16string(folder.data(), length) : std::u16string(u"C:\\WINDOWS");
  return system + std::u16string(kFallbackBrowser);
}

// One argument by the command-line rules: quoted, with the backslashes before the closing quotation
// mark doubled (the URL holds no quotation marks of its own).
std::u16string QuotedArgument(std::u16string_view text) {
  std::u16string quoted = u"\"";
  quoted += text;
  std::size_t trailing = 0;
  while (trailing < text.size() && text[text.size() - 1 - trailing] == u'\\') ++trailing;
  quoted.append(trailing, u'\\');
  quoted += u'"';
  return quoted;
}

}  // namespace

std::u16string UrlEncodeText(std::u16string_view text) {
  std::string utf8;
  if (!text.empty()) {
    const int length = static_cast<int>(text.size());
    utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr,
                                                             nullptr)));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                        nullptr);
  }
  constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string encoded;
  for (const char byte : utf8) {
    const auto unit = static_cast<std::uint8_t>(byte);
    if (IsUnreserved(unit)) {
      encoded += static_cast<char16_t>(unit);
    } else {
      encoded += u'%';
      encoded += kHex[unit >> 4];
      encoded += kHex[unit & 0xF];
    }
  }
  return encoded;
}

std::optional<BrowserLaunch> BrowserLaunchFor(std::u16string_view httpOpenCommand, std::u16string_view url) {
  const std::optional<std::u16string_view> qualified = QualifiedUrl(url);
  if (!qualified) return std::nullopt;
  std::u16string program = ProgramOfCommand(httpOpenCommand);
  if (program.empty()) program = FallbackBrowser();
  return BrowserLaunch{program, QuotedArgument(program) + u" " + QuotedArgument(*qualified)};
}

void StartHyperLink(std::u16string_view url) {
  DebugTrace("----->CommonFunction_fyk: StartHyperLink call");
  const std::optional<BrowserLaunch> launch = BrowserLaunchFor(CRegistryOperations(nullptr).GetHttpOpenCommand(), url);
  if (!launch) {
    DebugTrace("StartHyperLink: not an http or https link");
    return;
  }
  std::u16string commandLine = launch->commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(launch->application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    DebugTrace("StartHyperLink: the browser did not start (%u)", static_cast<unsigned>(GetLastError()));
    return;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}
