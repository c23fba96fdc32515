// Dialogs: built from templates, their default procedure, modal runs and their end.

#include <memory>
#include <string>

#include "base/resources.h"
#include "gdi/wingdi.h"
#include "ui/dialog_builder.h"
#include "ui/modal_driver.h"
#include "ui/window_tree.h"

using namespace winplat::ui;

namespace {

// Messages whose answer is the dialog procedure's own result rather than DWLP_MSGRESULT.
bool answers_directly(UINT message) {
  return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_COMPAREITEM;
}

LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefDlgProcW(hwnd, message, wparam, lparam);
}

// The font a template names (DS_SETFONT), at the screen's 96 pixels per inch; none without one.
HFONT template_font(const DialogTemplate& form) {
  if (!(form.style & DS_SETFONT) || form.font.empty()) return nullptr;
  LOGFONTW logfont{};
  logfont.lfHeight = -((form.point_size * 96 + 36) / 72);
  logfont.lfWeight = form.font_weight;
  logfont.lfItalic = form.font_italic;
  logfont.lfCharSet = form.font_charset;
  form.font.copy(logfont.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&logfont);
}

void set_font(HWND window, HFONT font) {
  if (font) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

HWND create_control(const std::shared_ptr<Window>& dialog, const ControlTemplate& item) {
  auto control = std::make_shared<Window>();
  control->class_name = item.class_name;
  control->kind = kind_of_class(item.class_name);
  if (control->kind == Kind::dialog) control->kind = Kind::custom;
  control->parent = dialog->handle;
  control->id = item.id;
  control->style = item.style | WS_CHILD;
  control->ex_style = item.ex_style;
  control->text = item.text;
  control->rect = dialog_units_to_pixels(item.x, item.y, item.cx, item.cy);
  control->instance = dialog->instance;
  control->proc = procedure_of(control->kind);
  control->state = state_of(control->kind);
  const HWND handle = insert_window(control);
  dialog->children.push_back(handle);
  // The template's default push button is the dialog's default until the dialog names another.
  if (control->kind == Kind::button && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && !dialog->default_id) {
    dialog->default_id = item.id;
  }
  SendMessageW(handle, WM_CREATE, 0, 0);
  set_font(handle, dialog->template_font);
  if (item.text_ordinal && control->kind == Kind::static_text) {
    const DWORD type = item.style & SS_TYPEMASK;
    if (type == SS_ICON) {
      SendMessageW(handle, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(dialog->instance, MAKEINTRESOURCEW(item.text_ordinal))), 0);
    } else if (type == SS_BITMAP) {
      SendMessageW(handle, STM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(LoadBitmapW(dialog->instance, MAKEINTRESOURCEW(item.text_ordinal))));
    }
  }
  return handle;
}

thread_local CreationHook pending_hook = nullptr;
thread_local void* pending_context = nullptr;

HWND first_tab_stop(const Window& dialog) {
  for (HWND child : dialog.children) {
    const auto window = find_window(child);
    if (window && (window->style & WS_TABSTOP) && window->enabled() && window->visible()) return child;
  }
  return nullptr;
}

HWND create_dialog(HINSTANCE instance, const DialogTemplate& form, HWND parent, DLGPROC procedure, LPARAM param,
                   bool modal, int template_id) {
  const HWND dialog = create_dialog_window(instance, form, parent, procedure, modal, template_id);
  return dialog ? initialise_dialog(dialog, param) : nullptr;
}

// The template a module's resources hold under a name, as data.
std::optional<DialogTemplate> load_template(HINSTANCE instance, LPCWSTR name) {
  const HRSRC found = FindResourceW(instance, name, RT_DIALOG);
  if (!found) return std::nullopt;
  const HGLOBAL loaded = LoadResource(instance, found);
  auto form = read_dialog_template(LockResource(loaded), SizeofResource(instance, found));
  if (!form) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return form;
}

int template_number(LPCWSTR name) { return IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) : 0; }

INT_PTR run_modal(HINSTANCE instance, const DialogTemplate& form, HWND parent, DLGPROC procedure, LPARAM param,
                  int template_id) {
  // The owner takes no input while its modal dialog runs.
  const bool owner_was_enabled = parent && IsWindowEnabled(parent);
  if (owner_was_enabled) EnableWindow(parent, FALSE);
  const HWND dialog = create_dialog(instance, form, parent, procedure, param, true, template_id);
  INT_PTR result = -1;
  if (dialog) {
    result = ModalDriver::instance().run_dialog(dialog);
    DestroyWindow(dialog);
  }
  if (owner_was_enabled) EnableWindow(parent, TRUE);
  return result;
}

}  // namespace

namespace winplat::ui {

void set_creation_hook(CreationHook hook, void* context) {
  pending_hook = hook;
  pending_context = context;
}

void run_creation_hook(HWND window) {
  const CreationHook hook = pending_hook;
  pending_hook = nullptr;
  if (hook) hook(window, pending_context);
}

HWND create_dialog_window(HINSTANCE instance, const DialogTemplate& form, HWND parent, DLGPROC procedure, bool modal,
                          int template_id) {
  const auto parent_window = find_window(parent);
  if ((form.style & WS_CHILD) && !parent_window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto dialog = std::make_shared<Window>();
  dialog->class_name = u"#32770";
  dialog->kind = Kind::dialog;
  dialog->parent = parent;
  dialog->style = form.style;
  dialog->ex_style = form.ex_style;
  dialog->text = form.caption;
  dialog->rect = dialog_units_to_pixels(form.x, form.y, form.cx, form.cy);
  // A dialog that is no child is placed from its owner's origin, on the screen.
  RECT owner{};
  if (!(form.style & WS_CHILD) && parent_window && GetWindowRect(parent, &owner)) {
    dialog->rect = {dialog->rect.left + owner.left, dialog->rect.top + owner.top, dialog->rect.right + owner.left,
                    dialog->rect.bottom + owner.top};
  }
  dialog->instance = instance;
  dialog->proc = dialog_window_proc;
  dialog->dialog_proc = procedure;
  dialog->modal = modal;
  dialog->template_id = template_id;
  const HWND handle = insert_window(dialog);
  // A child dialog (a property page) is one of its parent's children.
  if (form.style & WS_CHILD) parent_window->children.push_back(handle);
  run_creation_hook(handle);
  dialog->template_font = template_font(form);
  set_font(handle, dialog->template_font);
  for (const ControlTemplate& item : form.controls) create_control(dialog, item);
  return handle;
}

HWND initialise_dialog(HWND handle, LPARAM param) {
  const auto dialog = find_window(handle);
  if (!dialog) return nullptr;
  const HWND focus = first_tab_stop(*dialog);
  if (SendMessageW(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param) && focus && IsWindow(focus)) {
    SetFocus(focus);
  }
  // A dialog that ended while it started is never shown.
  if (dialog->modal && !dialog->ended) dialog->style |= WS_VISIBLE;
  return IsWindow(handle) ? handle : nullptr;
}

}  // namespace winplat::ui

LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const auto dialog = find_window(hDlg);
  if (!dialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (Msg == WM_NCDESTROY && dialog->template_font) {
    // The template's font ends with the dialog, whatever its procedure does with the message.
    DeleteObject(dialog->template_font);
    dialog->template_font = nullptr;
  }
  if (dialog->dialog_proc) {
    const INT_PTR handled = dialog->dialog_proc(hDlg, Msg, wParam, lParam);
    if (answers_directly(Msg)) return handled;
    if (handled) return dialog->message_result;
  }
  switch (Msg) {
    case WM_CLOSE:
      // Closing a dialog is pressing its Cancel button.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
      return 0;
    case WM_GETDLGCODE:
      return 0;
    case DM_SETDEFID:
      dialog->default_id = static_cast<int>(wParam);
      return TRUE;
    case DM_GETDEFID:
      // Before a default button was named the dialog answers none, and the keys look for a default style.
      return dialog->default_id ? MAKELONG(dialog->default_id, DC_HASDEFID) : 0;
    case WM_NOTIFY:
    case WM_COMMAND:
      return 0;
    default:
      return DefWindowProcW(hDlg, Msg, wParam, lParam);
  }
}

HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  const auto form = load_template(hInstance, lpTemplateName);
  if (!form) return nullptr;
  return create_dialog(hInstance, *form, hWndParent, lpDialogFunc, dwInitParam, false, template_number(lpTemplateName));
}

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  // The caller's template has no stated size: it is read up to its own end.
  const auto form = read_dialog_template(lpTemplate, SIZE_MAX / 2);
  if (!form) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return create_dialog(hInstance, *form, hWndParent, lpDialogFunc, dwInitParam, false, 0);
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  const auto form = load_template(hInstance, lpTemplateName);
  if (!form) return -1;
  return run_modal(hInstance, *form, hWndParent, lpDialogFunc, dwInitParam, template_number(lpTemplateName));
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  const auto form = read_dialog_template(hDialogTemplate, SIZE_MAX / 2);
  if (!form) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  return run_modal(hInstance, *form, hWndParent, lpDialogFunc, dwInitParam, 0);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  const auto dialog = find_window(hDlg);
  if (!dialog || dialog->kind != Kind::dialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  dialog->ended = true;
  dialog->end_result = nResult;
  if (!dialog->modal) ShowWindow(hDlg, SW_HIDE);
  return TRUE;
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) {
    if (lpString && cchMax > 0) lpString[0] = u'\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, lpString, cchMax));
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  const std::string digits = bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
  const std::u16string text(digits.begin(), digits.end());
  return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  if (lpTranslated) *lpTranslated = FALSE;
  WCHAR text[64] = {};
  if (!GetDlgItemTextW(hDlg, nIDDlgItem, text, 64)) return 0;
  const WCHAR* c = text;
  while (*c == u' ') ++c;
  bool negative = false;
  if (bSigned && *c == u'-') {
    negative = true;
    ++c;
  }
  if (*c < u'0' || *c > u'9') return 0;
  long long value = 0;
  for (; *c >= u'0' && *c <= u'9'; ++c) {
    value = value * 10 + (*c - u'0');
    if (value > (bSigned ? 0x80000000LL : 0xFFFFFFFFLL)) return 0;
  }
  while (*c == u' ') ++c;
  if (*c) return 0;
  if (bSigned && !negative && value > 0x7FFFFFFFLL) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return negative ? static_cast<UINT>(-value) : static_cast<UINT>(value);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  const HWND item = GetDlgItem(hDlg, nIDButton);
  if (!item) return FALSE;
  SendMessageW(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  const HWND item = GetDlgItem(hDlg, nIDButton);
  return item ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    const HWND item = GetDlgItem(hDlg, id);
    if (item) SendMessageW(item, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return ModalDriver::instance().answer_message_box(hWnd, lpText ? lpText : u"", lpCaption ? lpCaption : u"Error",
                                                   uType);
}
