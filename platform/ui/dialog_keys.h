#pragma once
// The message loop's pre-translation (the framework lets its window objects see a message first) and the
// dialog's default button.

#include "ui/winuser.h"

namespace winplat::ui {

using PretranslateFilter = bool (*)(MSG* message);
void set_pretranslate_filter(PretranslateFilter filter);
// True when a window's object took the message.
bool pretranslate(MSG& message);

// A keyboard message taken from the queue for a window of a running modal dialog goes through that dialog's
// loop: the window objects' pre-translation, then IsDialogMessageW. True when it was taken so (a posted Tab
// moves the focus); false for any other message, which the caller dispatches.
bool translate_dialog_message(MSG& message);

// The button Enter presses: DM_GETDEFID's, else the first default push button, else IDOK's; null for none.
HWND default_button(HWND dialog);

}  // namespace winplat::ui
