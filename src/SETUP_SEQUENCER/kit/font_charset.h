#pragma once
// The character set of the setup's Tahoma texts, chosen by the setup language.

#include "base/wintypes.h"

// The setup language index (1 to 20) of a Windows locale id: 1028 and 3076 give 20, 1029 gives 1, 1041 gives
// 10, 1042 gives 11, 1045 gives 14, 1049 gives 16, 2052 and 4100 give 19, any other 4.
int SetupLanguageForLocale(LCID locale);

// DEFAULT_CHARSET for the language of the system's default locale; otherwise the East European set for Czech
// (1) and Polish (14), Shift-JIS for 10, Hangul for 11, Russian for 16, GB2312 for 19, Big5 for 20, and the
// default set for every other language.
BYTE FontCharsetForLanguage(int language);
// The same rule with the system's language given.
BYTE FontCharsetForLanguage(int language, int systemLanguage);
