#pragma once
// Opening web links from the property pages in the user's browser.

#include <optional>
#include <string>
#include <string_view>

#include "base/wintypes.h"

// Percent-encodes a text for a URL: letters, digits and "-._~" stay; every other code unit becomes the
// "%xx" bytes (lower-case hex) of its UTF-8 form, a lone surrogate that of U+FFFD.
std::u16string UrlEncodeText(std::u16string_view text);

// How the browser is started: the program and the command line that hands it the URL as one argument.
struct BrowserLaunch {
  std::u16string application;
  std::u16string commandLine;
};

// The launch for a URL with the registered HTTP open command (HKCR\HTTP\shell\open\command). Only
// http and https URLs (leading blanks allowed, dropped) without quotation marks or control characters
// qualify; the program is the command's quoted path, or its text up to ".exe"; the command's own
// options are dropped. Without a usable command the system folder's "dllcache\iexplore.exe" is taken.
std::optional<BrowserLaunch> BrowserLaunchFor(std::u16string_view httpOpenCommand, std::u16string_view url);

// Opens the URL in the user's browser with CreateProcessW (never through a shell). A refused URL or a
// failed start is traced and otherwise ignored.
void StartHyperLink(std::u16string_view url);
