#pragma once
// The accounting DLL's plain message boxes: no owner window, the error icon and one OK button, caption and
// message by text number in the printer's language (LoadTextById).

#include "base/wintypes.h"

// Texts of the boxes about the URL provider and the downloads it addresses.
inline constexpr UINT kAdvancedAccountingFailedText = 3215;
inline constexpr UINT kNoConnectionCaptionText = 6280;
inline constexpr UINT kNoConnectionMessageText = 6281;
inline constexpr UINT kServiceFailedCaptionText = 6282;
inline constexpr UINT kServiceFailedMessageText = 6283;

// `languageDll` (the caller's, or null) is asked first, as LoadTextById does.
void ShowTextBox(UINT captionText, UINT messageText, HMODULE languageDll, int languageIndex, HANDLE printer);
