#pragma once
// Building dialogs from templates, shared by the dialog calls and the property sheet.

#include "ui/dialog_template.h"

namespace winplat::ui {

// The dialog window and its controls, before WM_INITDIALOG; a WS_CHILD template makes a child of `parent`.
HWND create_dialog_window(HINSTANCE instance, const DialogTemplate& form, HWND parent, DLGPROC procedure, bool modal,
                          int template_id);
// Sends WM_INITDIALOG and gives the focus as the answer asks; null when the dialog went away meanwhile.
HWND initialise_dialog(HWND dialog, LPARAM param);

// The framework's hook: the next window made on this thread is handed to it before any message reaches it.
using CreationHook = void (*)(HWND window, void* context);
void set_creation_hook(CreationHook hook, void* context);
void run_creation_hook(HWND window);

}  // namespace winplat::ui
