// Property sheets: a tab per page, OK, Cancel, Apply and Help; pages created when first shown; the
// activation, kill-active, apply and reset notifications; the changed state that enables Apply.

#include "ui/property_sheet.h"

#include <memory>
#include <string>
#include <vector>

#include "base/resources.h"
#include "ui/dialog_builder.h"
#include "ui/modal_driver.h"
#include "ui/window_tree.h"

struct PropSheetPageHandle {
  PROPSHEETPAGEW page;
  std::u16string title;  // copied, as the caller's text may not outlive the call
};

namespace winplat::ui {
namespace {

struct SheetPage {
  std::shared_ptr<PropSheetPageHandle> source;
  HWND window = nullptr;
  bool changed = false;
};

struct SheetState : ControlState {
  std::vector<SheetPage> pages;
  int current = -1;
  HWND tab = nullptr;
  int start = 0;
  bool saved = false;
};

SheetState& sheet_of(HWND sheet) { return find_window(sheet)->state_as<SheetState>(); }

std::optional<DialogTemplate> page_template(const PROPSHEETPAGEW& page) {
  if (page.dwFlags & PSP_DLGINDIRECT) return read_dialog_template(page.pResource, SIZE_MAX / 2);
  const HRSRC found = FindResourceW(page.hInstance, page.pszTemplate, RT_DIALOG);
  if (!found) return std::nullopt;
  return read_dialog_template(LockResource(LoadResource(page.hInstance, found)), SizeofResource(page.hInstance, found));
}

// A page's own title: its text, or a string of its module when given as a number.
std::u16string title_of(const PROPSHEETPAGEW& page) {
  if (!(page.dwFlags & PSP_USETITLE) || !page.pszTitle) return {};
  if (!IS_INTRESOURCE(page.pszTitle)) return page.pszTitle;
  LPCWSTR text = nullptr;
  const int length = LoadStringW(page.hInstance, LOWORD(reinterpret_cast<ULONG_PTR>(page.pszTitle)),
                                 reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

std::u16string page_title(const PropSheetPageHandle& source) {
  if (source.page.dwFlags & PSP_USETITLE) return source.title;
  const auto form = page_template(source.page);
  return form ? form->caption : std::u16string();
}

LRESULT notify_page(HWND sheet, const SheetPage& page, UINT code, LPARAM param = 0) {
  if (!page.window) return 0;
  PSHNOTIFY notice{};
  notice.hdr.hwndFrom = sheet;
  notice.hdr.idFrom = 0;
  notice.hdr.code = code;
  notice.lParam = param;
  SetWindowLongPtrW(page.window, DWLP_MSGRESULT, 0);
  return SendMessageW(page.window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

bool create_page(HWND sheet, SheetPage& page) {
  if (page.window) return true;
  auto form = page_template(page.source->page);
  if (!form) return false;
  // A page lives inside the sheet as a child dialog.
  form->style = (form->style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD;
  const HWND window = create_dialog_window(page.source->page.hInstance, *form, sheet, page.source->page.pfnDlgProc,
                                           false, 0);
  if (!window) return false;
  // The page's procedure receives its PROPSHEETPAGE record with WM_INITDIALOG.
  page.window = window;
  if (!initialise_dialog(window, reinterpret_cast<LPARAM>(&page.source->page))) page.window = nullptr;
  return page.window != nullptr;
}

void update_apply(HWND sheet) {
  SheetState& state = sheet_of(sheet);
  bool any = false;
  for (const SheetPage& page : state.pages) any = any || page.changed;
  if (const HWND apply = GetDlgItem(sheet, ID_APPLY_NOW)) EnableWindow(apply, any);
}

// The current page agrees to be left (PSN_KILLACTIVE answered FALSE).
bool leave_current(HWND sheet) {
  SheetState& state = sheet_of(sheet);
  if (state.current < 0) return true;
  return notify_page(sheet, state.pages[state.current], PSN_KILLACTIVE) == FALSE;
}

void activate(HWND sheet, int index) {
  SheetState& state = sheet_of(sheet);
  if (index < 0 || index >= static_cast<int>(state.pages.size())) return;
  SheetPage& page = state.pages[index];
  if (!create_page(sheet, page)) return;
  if (state.current >= 0 && state.current != index && state.pages[state.current].window) {
    ShowWindow(state.pages[state.current].window, SW_HIDE);
  }
  state.current = index;
  SendMessageW(state.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  notify_page(sheet, page, PSN_SETACTIVE);
  ShowWindow(page.window, SW_SHOW);
}

// Applies every page made so far; a page that refuses becomes the current one. OK passes TRUE.
bool apply_all(HWND sheet, bool closing) {
  SheetState& state = sheet_of(sheet);
  if (!leave_current(sheet)) return false;
  for (std::size_t i = 0; i < state.pages.size(); ++i) {
    const LRESULT answer = notify_page(sheet, state.pages[i], PSN_APPLY, closing ? TRUE : FALSE);
    if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) {
      if (answer == PSNRET_INVALID) activate(sheet, static_cast<int>(i));
      return false;
    }
  }
  for (SheetPage& page : state.pages) {
    if (page.window) page.changed = false;
  }
  state.saved = true;
  update_apply(sheet);
  return true;
}

void cancel(HWND sheet) {
  SheetState& state = sheet_of(sheet);
  if (state.current >= 0 && notify_page(sheet, state.pages[state.current], PSN_QUERYCANCEL)) return;
  for (const SheetPage& page : state.pages) notify_page(sheet, page, PSN_RESET);
  EndDialog(sheet, IDCANCEL);
}

int index_of(const SheetState& state, WPARAM index, LPARAM handle) {
  for (std::size_t i = 0; i < state.pages.size(); ++i) {
    if (handle && reinterpret_cast<HPROPSHEETPAGE>(handle) == state.pages[i].source.get()) return static_cast<int>(i);
  }
  return handle ? -1 : static_cast<int>(index);
}

int page_of_window(const SheetState& state, HWND window) {
  for (std::size_t i = 0; i < state.pages.size(); ++i) {
    if (state.pages[i].window == window) return static_cast<int>(i);
  }
  return -1;
}

void remove_page(HWND sheet, int index) {
  SheetState& state = sheet_of(sheet);
  if (index < 0 || index >= static_cast<int>(state.pages.size())) return;
  const bool was_current = index == state.current;
  if (state.pages[index].window) DestroyWindow(state.pages[index].window);
  state.pages.erase(state.pages.begin() + index);
  SendMessageW(state.tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  if (was_current) {
    state.current = -1;
    activate(sheet, std::min(index, static_cast<int>(state.pages.size()) - 1));
  } else if (state.current > index) {
    --state.current;
  }
  update_apply(sheet);
}

void add_tab(HWND sheet, const SheetPage& page, int at) {
  std::u16string title = page_title(*page.source);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = title.data();
  SendMessageW(sheet_of(sheet).tab, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
}

INT_PTR CALLBACK sheet_proc(HWND sheet, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto window = find_window(sheet);
  if (!window || !window->state) return FALSE;
  SheetState& state = sheet_of(sheet);
  auto answer = [sheet](LRESULT value) {
    SetWindowLongPtrW(sheet, DWLP_MSGRESULT, value);
    return TRUE;
  };
  switch (message) {
    case WM_INITDIALOG:
      // The start page is made while the sheet initialises, and its first control takes the focus.
      activate(sheet, state.start);
      if (state.current >= 0) {
        for (HWND child = GetWindow(state.pages[state.current].window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
          if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(child)) {
            SetFocus(child);
            break;
          }
        }
      }
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          if (apply_all(sheet, true)) EndDialog(sheet, IDOK);
          return TRUE;
        case IDCANCEL:
          cancel(sheet);
          return TRUE;
        case ID_APPLY_NOW:
          apply_all(sheet, false);
          return TRUE;
        case IDHELP:
          if (state.current >= 0) notify_page(sheet, state.pages[state.current], PSN_HELP);
          return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom != state.tab) return FALSE;
      if (header->code == TCN_SELCHANGING) return answer(leave_current(sheet) ? FALSE : TRUE);
      if (header->code == TCN_SELCHANGE) activate(sheet, static_cast<int>(SendMessageW(state.tab, TCM_GETCURSEL, 0, 0)));
      return TRUE;
    }
    case PSM_SETCURSEL: {
      const int index = index_of(state, wparam, lparam);
      if (index < 0 || index >= static_cast<int>(state.pages.size()) || !leave_current(sheet)) return answer(FALSE);
      activate(sheet, index);
      return answer(TRUE);
    }
    case PSM_REMOVEPAGE:
      remove_page(sheet, index_of(state, wparam, lparam));
      return answer(0);
    case PSM_ADDPAGE: {
      auto* handle = reinterpret_cast<HPROPSHEETPAGE>(lparam);
      if (!handle) return answer(FALSE);
      state.pages.push_back({std::make_shared<PropSheetPageHandle>(*handle), nullptr, false});
      add_tab(sheet, state.pages.back(), static_cast<int>(state.pages.size()) - 1);
      return answer(TRUE);
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      const int index = page_of_window(state, reinterpret_cast<HWND>(wparam));
      if (index >= 0) state.pages[index].changed = message == PSM_CHANGED;
      update_apply(sheet);
      return answer(0);
    }
    case PSM_APPLY:
      return answer(apply_all(sheet, false));
    case PSM_CANCELTOCLOSE:
      SetDlgItemTextW(sheet, IDOK, u"Close");
      EnableWindow(GetDlgItem(sheet, IDCANCEL), FALSE);
      return answer(0);
    case PSM_PRESSBUTTON: {
      static const int buttons[] = {0, 0, 0, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
      if (wparam >= PSBTN_OK && wparam <= PSBTN_HELP) PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(buttons[wparam], BN_CLICKED), 0);
      return answer(0);
    }
    case PSM_QUERYSIBLINGS:
      for (const SheetPage& page : state.pages) {
        if (!page.window) continue;
        if (const LRESULT result = SendMessageW(page.window, PSM_QUERYSIBLINGS, wparam, lparam)) return answer(result);
      }
      return answer(0);
    case PSM_GETTABCONTROL:
      return answer(reinterpret_cast<LRESULT>(state.tab));
    case PSM_GETCURRENTPAGEHWND:
      return answer(state.current >= 0 ? reinterpret_cast<LRESULT>(state.pages[state.current].window) : 0);
    default:
      return FALSE;
  }
}

HWND add_button(HWND sheet, int id, LPCWSTR text, DWORD style, int x) {
  return CreateWindowExW(0, u"Button", text, WS_CHILD | WS_TABSTOP | style, x, 300, 75, 23, sheet,
                         reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
}

std::vector<std::shared_ptr<PropSheetPageHandle>> pages_of(const PROPSHEETHEADERW& header) {
  std::vector<std::shared_ptr<PropSheetPageHandle>> pages;
  for (UINT i = 0; i < header.nPages; ++i) {
    if (header.dwFlags & PSH_PROPSHEETPAGE) {
      // Each record may be longer than the structure we know: dwSize steps to the next.
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(header.ppsp);
      std::size_t offset = 0;
      for (UINT n = 0; n < i; ++n) offset += reinterpret_cast<const PROPSHEETPAGEW*>(bytes + offset)->dwSize;
      const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(bytes + offset);
      pages.push_back(std::make_shared<PropSheetPageHandle>(PropSheetPageHandle{*page, title_of(*page)}));
    } else if (header.phpage[i]) {
      pages.push_back(std::make_shared<PropSheetPageHandle>(*header.phpage[i]));
    }
  }
  return pages;
}

// The sheet's caption icon: the handle given, or the icon resource of the sheet's module.
HICON sheet_icon(const PROPSHEETHEADERW& header) {
  if (header.dwFlags & PSH_USEHICON) return header.hIcon;
  if ((header.dwFlags & PSH_USEICONID) && header.pszIcon) return LoadIconW(header.hInstance, header.pszIcon);
  return nullptr;
}

}  // namespace

INT_PTR run_property_sheet(const PROPSHEETHEADERW& header, HWND* modeless_sheet, bool* saved) {
  const bool modal = !(header.dwFlags & PSH_MODELESS);
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (modal ? 0 : WS_VISIBLE);
  form.cx = 250;
  form.cy = 220;
  if (header.pszCaption && !IS_INTRESOURCE(header.pszCaption)) {
    form.caption = (header.dwFlags & PSH_PROPTITLE) ? u"Properties for " + std::u16string(header.pszCaption)
                                                    : std::u16string(header.pszCaption);
  }
  const bool owner_was_enabled = modal && header.hwndParent && IsWindowEnabled(header.hwndParent);
  if (owner_was_enabled) EnableWindow(header.hwndParent, FALSE);
  const HWND sheet = create_dialog_window(header.hInstance, form, header.hwndParent, sheet_proc, modal, 0);
  auto window = find_window(sheet);
  window->state = std::make_unique<SheetState>();
  SheetState& state = sheet_of(sheet);
  // As the system's sheet, the tabs stack in as many rows as they need unless the owner says otherwise.
  state.tab = CreateWindowExW(0, u"SysTabControl32", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_MULTILINE, 7, 7,
                              360, 280, sheet,
                              reinterpret_cast<HMENU>(static_cast<LONG_PTR>(IDC_PROPSHEET_TAB)), nullptr, nullptr);
  if (const HICON icon = sheet_icon(header)) {
    SendMessageW(sheet, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(sheet, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  add_button(sheet, IDOK, u"OK", WS_VISIBLE | BS_DEFPUSHBUTTON, 100);
  add_button(sheet, IDCANCEL, u"Cancel", WS_VISIBLE, 180);
  if (!(header.dwFlags & PSH_NOAPPLYNOW)) add_button(sheet, ID_APPLY_NOW, u"&Apply", WS_VISIBLE | WS_DISABLED, 260);
  add_button(sheet, IDHELP, u"Help", (header.dwFlags & PSH_HASHELP) ? WS_VISIBLE : 0, 340);
  for (auto& source : pages_of(header)) {
    state.pages.push_back({source, nullptr, false});
    add_tab(sheet, state.pages.back(), static_cast<int>(state.pages.size()) - 1);
  }
  if (header.pfnCallback && (header.dwFlags & PSH_USECALLBACK)) header.pfnCallback(sheet, PSCB_INITIALIZED, 0);
  int start = (header.dwFlags & PSH_USEPSTARTPAGE) ? 0 : static_cast<int>(header.nStartPage);
  if ((header.dwFlags & PSH_USEPSTARTPAGE) && header.pStartPage && !IS_INTRESOURCE(header.pStartPage)) {
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
      if (page_title(*state.pages[i].source) == header.pStartPage) start = static_cast<int>(i);
    }
  }
  state.start = start < static_cast<int>(state.pages.size()) ? start : 0;
  // The sheet hears WM_INITDIALOG: the framework's sheet class initialises there, the start page shows.
  SendMessageW(sheet, WM_INITDIALOG, 0, 0);
  if (!modal) {
    if (modeless_sheet) *modeless_sheet = sheet;
    return reinterpret_cast<INT_PTR>(sheet);
  }
  window->style |= WS_VISIBLE;
  INT_PTR result = ModalDriver::instance().run_dialog(sheet);
  if (saved && IsWindow(sheet)) *saved = sheet_of(sheet).saved;
  DestroyWindow(sheet);
  if (owner_was_enabled) EnableWindow(header.hwndParent, TRUE);
  return result;
}

}  // namespace winplat::ui

using namespace winplat::ui;

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer) {
  if (!constPropSheetPagePointer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* handle = new PropSheetPageHandle{*constPropSheetPagePointer, title_of(*constPropSheetPagePointer)};
  if ((handle->page.dwFlags & PSP_USECALLBACK) && handle->page.pfnCallback) {
    handle->page.pfnCallback(nullptr, PSPCB_ADDREF, &handle->page);
  }
  return handle;
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage) {
  if (!hPSPage) return FALSE;
  if ((hPSPage->page.dwFlags & PSP_USECALLBACK) && hPSPage->page.pfnCallback) {
    hPSPage->page.pfnCallback(nullptr, PSPCB_RELEASE, &hPSPage->page);
  }
  delete hPSPage;
  return TRUE;
}

INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph) {
  if (!lppsph || (lppsph->nPages && !lppsph->ppsp)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  HWND modeless = nullptr;
  bool saved = false;
  const INT_PTR result = run_property_sheet(*lppsph, &modeless, &saved);
  if (lppsph->dwFlags & PSH_MODELESS) return reinterpret_cast<INT_PTR>(modeless);
  // A modal sheet answers whether anything was saved.
  return result == -1 ? -1 : saved ? 1 : 0;
}
