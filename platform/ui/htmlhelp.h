#pragma once
// HTML Help: the help control's entry points, reached through its module ("hhctrl.ocx") by ordinal.

#include "ui/winuser.h"

#define HH_DISPLAY_TOPIC 0x0000u
#define HH_HELP_FINDER 0x0000u
#define HH_DISPLAY_TOC 0x0001u
#define HH_DISPLAY_INDEX 0x0002u
#define HH_DISPLAY_SEARCH 0x0003u
#define HH_HELP_CONTEXT 0x000Fu
#define HH_CLOSE_ALL 0x0012u
#define HH_INITIALIZE 0x001Cu
#define HH_UNINITIALIZE 0x001Du

// The help control's ordinals: 14 for the 8-bit entry, 15 for the wide one.
#define HHCTRL_ORDINAL_HTMLHELPA 14
#define HHCTRL_ORDINAL_HTMLHELPW 15

using HTMLHELPW_PROC = HWND(WINAPI*)(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);
using HTMLHELPA_PROC = HWND(WINAPI*)(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);

namespace winplat::ui {

// What the help control was asked: recorded with the modal driver's shell calls as "HtmlHelpW".
WINPLAT_VISIBLE void record_help_request(HWND caller, std::u16string_view file, UINT command, DWORD_PTR data);

}  // namespace winplat::ui
