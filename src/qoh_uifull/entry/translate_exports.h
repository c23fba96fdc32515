#pragma once
// Exports that hand other modules a translated text in a 300-character buffer.

#include "base/wintypes.h"

inline constexpr int kTranslatedTextCapacity = 300;  // characters, terminator included

// The text in the language of the printer's default DEVMODE (language 0 when it cannot be read); answers 0.
DLLEXPORT int TranslateString(WCHAR text[kTranslatedTextCapacity], UINT stringId, HANDLE printer);

// The text in the language of the user's settings for the printer, else of printer data "Language",
// else language 0; answers the language index it used.
DLLEXPORT int TranslateWin32Str(HANDLE printer, UINT stringId, WCHAR text[kTranslatedTextCapacity]);
