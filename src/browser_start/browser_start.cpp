#include "browser_start.h"

#include <array>
#include <string>

#include "base/files.h"
#include "base/handles.h"
#include "base/process.h"
#include "base/strings.h"
#include "base/trace.h"
#include "registry/registry.h"

namespace {

constexpr std::u16string_view kFallbackBrowser = u"\\dllcache\\iexplore.exe";

std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  if (!upper.empty()) CharUpperW(upper.data());
  return upper;
}

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// A host name or dotted address: letters, digits, "-", "." and "_", with at least one letter or digit.
bool IsPlainHost(std::u16string_view host) {
  bool named = false;
  for (const char16_t c : host) {
    if (IsAsciiLetterOrDigit(c)) {
      named = true;
    } else if (c != u'-' && c != u'.' && c != u'_') {
      return false;
    }
  }
  return named;
}

// "[" IPv6 address (hex digits, ":" and the dots of an embedded IPv4 address) [ "%" zone digits ] "]".
bool IsIpv6Literal(std::u16string_view host) {
  if (host.size() < 4 || host.front() != u'[' || host.back() != u']') return false;
  std::u16string_view inside = host.substr(1, host.size() - 2);
  const std::size_t percent = inside.find(u'%');
  if (percent != std::u16string_view::npos) {
    const std::u16string_view zone = inside.substr(percent + 1);
    if (zone.empty()) return false;
    for (const char16_t c : zone) {
      if (!IsDigit(c)) return false;
    }
    inside = inside.substr(0, percent);
  }
  if (inside.find(u':') == std::u16string_view::npos) return false;
  for (const char16_t c : inside) {
    if (!IsHexDigit(c) && c != u':' && c != u'.') return false;
  }
  return true;
}

// host [ ":" port ], without user information.
bool IsPlainAuthority(std::u16string_view authority) {
  std::u16string_view host = authority;
  std::u16string_view port;
  if (!authority.empty() && authority.front() == u'[') {
    const std::size_t close = authority.find(u']');
    if (close == std::u16string_view::npos) return false;
    host = authority.substr(0, close + 1);
    const std::u16string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != u':') return false;
      port = after.substr(1);
      if (port.empty()) return false;
    }
    if (!IsIpv6Literal(host)) return false;
  } else {
    const std::size_t colon = authority.find(u':');
    if (colon != std::u16string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (!IsPlainHost(host)) return false;
  }
  for (const char16_t c : port) {
    if (!IsDigit(c)) return false;
  }
  return true;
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

// The program that the setup's cut of the upper-cased command names, or nothing. The cut keeps the character
// after ".EXE": it must close a quoted path or be the blank after an unquoted one, since anything else
// ("WEB.EXEX", "A.EXE.D\WEB.EXE") would start a program the command never named; and a command that ends
// there names no browser the setup trusts.
std::u16string ProgramOfSetupCut(std::u16string_view command) {
  const std::size_t exe = command.find(u".EXE");
  if (exe == std::u16string_view::npos || exe + 5 >= command.size()) return {};
  const std::u16string_view cut = command.substr(0, exe + 5);
  const std::size_t start = cut.find_first_not_of(u' ');
  const bool quoted = start != std::u16string_view::npos && cut[start] == u'"';
  if (!quoted && cut.back() != u' ') return {};
  return ProgramOfCommand(cut);
}

// One argument by the command-line rules: quoted, with the backslashes before the closing quotation
// mark doubled (a browsable URL holds no quotation marks of its own).
std::u16string QuotedArgument(std::u16string_view text) {
  std::u16string quoted = u"\"";
  quoted += text;
  std::size_t trailing = 0;
  while (trailing < text.size() && text[text.size() - 1 - trailing] == u'\\') ++trailing;
  quoted.append(trailing, u'\\');
  quoted += u'"';
  return quoted;
}

// The browser of the system folder, "C:\WINDOWS" standing in for an unreadable system folder.
std::u16string FallbackBrowser() {
  std::array<WCHAR, MAX_PATH> folder{};
  const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  const std::u16string system =
      length > 0 && length < folder.size() ? std::u16string(folder.data(), length) : std::u16string(u"C:\\WINDOWS");
  return system + std::u16string(kFallbackBrowser);
}

// The program quoted as the first argument, the URL as the second.
BrowserLaunch LaunchOf(std::u16string program, std::u16string_view url) {
  std::u16string commandLine = QuotedArgument(program) + u" " + QuotedArgument(url);
  return BrowserLaunch{std::move(program), std::move(commandLine)};
}

// Starts the browser; false (with the last error set) when it did not start.
bool Start(const BrowserLaunch& launch) {
  std::u16string commandLine = launch.commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(launch.application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

}  // namespace

std::u16string RegisteredHttpOpenCommand() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"HTTP\\shell\\open\\command", 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::array<WCHAR, 131> text{};  // 260 bytes and the terminator
  DWORD capacity = 260;
  const LONG read = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(text.data()), &capacity);
  RegCloseKey(key);
  return read == ERROR_SUCCESS ? std::u16string(text.data()) : std::u16string();
}

std::optional<std::u16string_view> BrowsableUrl(std::u16string_view url) {
  const std::size_t start = url.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return std::nullopt;
  url.remove_prefix(start);
  const std::u16string scheme = Upper(url.substr(0, 8));
  std::size_t authorityStart = 0;
  if (scheme.starts_with(u"HTTP://")) {
    authorityStart = 7;
  } else if (scheme.starts_with(u"HTTPS://")) {
    authorityStart = 8;
  } else {
    return std::nullopt;
  }
  for (const char16_t c : url) {
    if (c < 0x20 || c == 0x7F || c == u'"') return std::nullopt;
  }
  const std::size_t authorityEnd = url.find_first_of(u"/?#", authorityStart);
  const std::u16string_view authority = url.substr(authorityStart, authorityEnd == std::u16string_view::npos
                                                                        ? std::u16string_view::npos
                                                                        : authorityEnd - authorityStart);
  if (!IsPlainAuthority(authority)) return std::nullopt;
  return url;
}

std::optional<BrowserLaunch> BrowserLaunchFor(std::u16string_view httpOpenCommand, std::u16string_view url) {
  const std::optional<std::u16string_view> browsable = BrowsableUrl(url);
  if (!browsable) return std::nullopt;
  std::u16string program = ProgramOfCommand(httpOpenCommand);
  if (program.empty()) program = FallbackBrowser();
  return LaunchOf(std::move(program), *browsable);
}

std::optional<BrowserLaunch> SetupBrowserLaunchFor(std::u16string_view httpOpenCommand, std::u16string_view url) {
  const std::optional<std::u16string_view> browsable = BrowsableUrl(url);
  if (!browsable) return std::nullopt;
  std::u16string program = ProgramOfSetupCut(Upper(httpOpenCommand));
  if (program.empty()) program = FallbackBrowser();
  return LaunchOf(std::move(program), *browsable);
}

void StartHyperLink(std::u16string_view url) {
  OutputDebugStringW(u"----->CommonFunction_fyk: StartHyperLink call\n");
  const std::optional<BrowserLaunch> launch = BrowserLaunchFor(RegisteredHttpOpenCommand(), url);
  if (!launch) {
    OutputDebugStringW(u"StartHyperLink: not a plain http or https link\n");
    return;
  }
  if (!Start(*launch)) {
    const std::string error = std::to_string(GetLastError());
    const std::u16string trace = u"StartHyperLink: the browser did not start (" +
                                 std::u16string(error.begin(), error.end()) + u")\n";
    OutputDebugStringW(trace.c_str());
  }
}

void OpenUrlInBrowser(std::u16string_view url) {
  if (const std::optional<BrowserLaunch> launch = SetupBrowserLaunchFor(RegisteredHttpOpenCommand(), url)) {
    Start(*launch);
  }
}
