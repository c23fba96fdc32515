#pragma once
// The message loop's pre-translation: the framework lets its window objects see a message first.

#include "ui/winuser.h"

namespace winplat::ui {

using PretranslateFilter = bool (*)(MSG* message);
void set_pretranslate_filter(PretranslateFilter filter);
// True when a window's object took the message.
bool pretranslate(MSG& message);

}  // namespace winplat::ui
