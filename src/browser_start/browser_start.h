#pragma once
// Starting the user's web browser on a link. Links carry hosts that came from the network or from the user, so
// the browser is started directly (never through a shell) with the URL as one quoted argument, and only for
// http and https URLs whose host is a plain host name or an address literal.

#include <optional>
#include <string>
#include <string_view>

// How the browser is started: the program and the command line that hands it the URL as one argument.
struct BrowserLaunch {
  std::u16string application;
  std::u16string commandLine;
};

// The URL without its leading blanks when it may be handed to a browser: "http://" or "https://" (any case),
// then a host that is a plain host name (letters, digits, "-", "." and "_", at least one letter or digit), a
// dotted address or a bracketed IPv6 literal (with a zone of digits after "%"), an optional port of digits,
// and a rest without quotation marks or control characters. User information ("@" before the host) and every
// other scheme are refused.
std::optional<std::u16string_view> BrowsableUrl(std::u16string_view url);

// The registered HTTP open command: the default value of HKEY_CLASSES_ROOT "HTTP\shell\open\command", read
// with room for 260 bytes; empty when there is none.
std::u16string RegisteredHttpOpenCommand();

// The printer interface's launch: the program is the command's quoted path, or its text up to ".exe"; the
// command's own options are dropped. Without a usable command the fallback browser is taken: the system
// folder's "dllcache\iexplore.exe" ("C:\WINDOWS" standing in for an unreadable system folder). Nothing for a
// URL that BrowsableUrl refuses.
std::optional<BrowserLaunch> BrowserLaunchFor(std::u16string_view httpOpenCommand, std::u16string_view url);

// The setup's launch: the command is upper-cased and cut one character after ".EXE" (keeping a quoted
// path's closing quotation mark or an unquoted path's blank); the program is what that cut names. A command
// that does not reach past that character, whose character there is neither of the two, or that names no
// program gives the fallback browser. The command line
// is the quoted program and the URL as one quoted argument. Nothing for a URL that BrowsableUrl refuses.
std::optional<BrowserLaunch> SetupBrowserLaunchFor(std::u16string_view httpOpenCommand, std::u16string_view url);

// Opens a link of the printer interface (BrowserLaunchFor with the registered command). A refused URL or a
// failed start is traced and otherwise ignored.
void StartHyperLink(std::u16string_view url);

// Opens a link of the setup windows (SetupBrowserLaunchFor with the registered command); the result of the
// start is not reported.
void OpenUrlInBrowser(std::u16string_view url);
