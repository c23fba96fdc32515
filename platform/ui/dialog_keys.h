#pragma once
// The message loop's pre-translation (the framework lets its window objects see a message first) and the
// dialog's default button.

#include "ui/winuser.h"

namespace winplat::ui {

using PretranslateFilter = bool (*)(MSG* message);
void set_pretranslate_filter(PretranslateFilter filter);
// True when a window's object took the message.
bool pretranslate(MSG& message);

// The button Enter presses: DM_GETDEFID's, else the first default push button, else IDOK's; null for none.
HWND default_button(HWND dialog);

}  // namespace winplat::ui
