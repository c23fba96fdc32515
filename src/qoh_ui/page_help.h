#pragma once
// Context help of the device settings page: the topic of each control, and HTML Help, reached through its
// control module by ordinal.

#include <string>
#include <string_view>

#include "base/wintypes.h"
#include "ui/winuser.h"

inline constexpr char16_t kPageHelpTopic[] = u"M026338";

// The topic of a control of the page; empty when the control has none.
std::u16string_view FindHelpTopic(int control);
bool HasHelpTopic(int control);

// The help request text: the help file, "::/JVFYK_LA-", the topic, ".htm" and the window suffix.
std::u16string HelpTopicPath(const WCHAR* helpPath, std::u16string_view topic, std::u16string_view windowSuffix);

// The help control's wide entry with these arguments; null at once when the control cannot be had.
HWND LoadHtmlHelp(HWND owner, LPCWSTR path, UINT command, DWORD_PTR data);
