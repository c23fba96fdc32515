// CWnd: the framework's window objects, their handle maps and the message-map dispatcher.

#include <mutex>
#include <unordered_map>

#include "ui/afxcmn.h"
#include "ui/dialog_keys.h"
#include "ui/window_tree.h"

namespace {

struct HandleMaps {
  std::recursive_mutex lock;
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
};

HandleMaps& maps() {
  static HandleMaps instance;
  return instance;
}

// A temporary object of the class that fits the window, so that the framework's usual casts of
// GetDlgItem's answer to the control's class hold.
std::unique_ptr<CWnd> object_for(HWND window) {
  using winplat::ui::Kind;
  const auto found = winplat::ui::find_window(window);
  switch (found ? found->kind : Kind::custom) {
    case Kind::button:
      return std::make_unique<CButton>();
    case Kind::static_text:
      return std::make_unique<CStatic>();
    case Kind::edit:
      return std::make_unique<CEdit>();
    case Kind::combo_box:
      return std::make_unique<CComboBox>();
    case Kind::list_box:
      return std::make_unique<CListBox>();
    case Kind::scroll_bar:
      return std::make_unique<CScrollBar>();
    case Kind::up_down:
      return std::make_unique<CSpinButtonCtrl>();
    case Kind::trackbar:
      return std::make_unique<CSliderCtrl>();
    case Kind::progress:
      return std::make_unique<CProgressCtrl>();
    case Kind::tab:
      return std::make_unique<CTabCtrl>();
    case Kind::tree_view:
      return std::make_unique<CTreeCtrl>();
    case Kind::list_view:
      return std::make_unique<CListCtrl>();
    default:
      return std::make_unique<CWnd>();
  }
}

// Temporary objects for windows that went away are dropped whenever a new one is made.
void drop_stale_temporaries(HandleMaps& m) {
  std::erase_if(m.temporary, [](const auto& entry) { return !IsWindow(entry.first); });
}

// The message loop offers each message to the objects of the window and its ancestors, innermost first.
bool walk_pretranslate_tree(MSG* message) {
  for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object && object->PreTranslateMessage(message)) return true;
  }
  return false;
}

[[maybe_unused]] const bool pretranslate_registered = (winplat::ui::set_pretranslate_filter(walk_pretranslate_tree), true);

}  // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (m_hWnd) {
    const HWND window = m_hWnd;
    Detach();
    ::DestroyWindow(window);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  HandleMaps& m = maps();
  std::lock_guard<std::recursive_mutex> guard(m.lock);
  const auto found = m.permanent.find(window);
  return found == m.permanent.end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (CWnd* attached = FromHandlePermanent(window)) return attached;
  HandleMaps& m = maps();
  std::lock_guard<std::recursive_mutex> guard(m.lock);
  auto& slot = m.temporary[window];
  if (!slot) {
    drop_stale_temporaries(m);
    auto made = object_for(window);
    made->m_hWnd = window;
    m.temporary[window] = std::move(made);
  }
  return m.temporary[window].get();
}

BOOL CWnd::Attach(HWND window) {
  if (!window || m_hWnd) return FALSE;
  HandleMaps& m = maps();
  std::lock_guard<std::recursive_mutex> guard(m.lock);
  // A temporary object for the window gives way to the permanent one.
  if (auto found = m.temporary.find(window); found != m.temporary.end()) {
    found->second->m_hWnd = nullptr;
    m.temporary.erase(found);
  }
  m.permanent[window] = this;
  m_hWnd = window;
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND window = m_hWnd;
  if (!window) return nullptr;
  HandleMaps& m = maps();
  std::lock_guard<std::recursive_mutex> guard(m.lock);
  m.permanent.erase(window);
  m_hWnd = nullptr;
  return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
  if (!Attach(window)) return FALSE;
  m_pfnSuper = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  const HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return control ? SubclassWindow(control) : FALSE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  CWnd* object = CWnd::FromHandlePermanent(window);
  if (!object) return DefWindowProcW(window, message, wparam, lparam);
  const LRESULT result = object->WindowProc(message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // The window is gone: the object lets go of it and may delete itself.
    const WNDPROC super = object->m_pfnSuper;
    object->Detach();
    object->m_pfnSuper = nullptr;
    if (super) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    object->PostNcDestroy();
  }
  return result;
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
  return ::SendMessageW(m_hWnd, message, wparam, lparam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
  return ::PostMessageW(m_hWnd, message, wparam, lparam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wparam, LPARAM lparam) const {
  return ::SendDlgItemMessageW(m_hWnd, id, message, wparam, lparam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  const CurrentMessage saved = current_;
  current_ = {message, wparam, lparam};
  // As the framework's message loop does, the tool under the mouse is found before the move is handled.
  if (message == WM_MOUSEMOVE) hit_test_tool(lparam);
  LRESULT result = 0;
  if (!OnWndMsg(message, wparam, lparam, &result)) result = DefWindowProc(message, wparam, lparam);
  current_ = saved;
  return result;
}

BOOL CWnd::EnableToolTips(BOOL enable) {
  const BOOL before = tool_tips_ ? TRUE : FALSE;
  tool_tips_ = enable != FALSE;
  return before;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  // The topmost child control with the visible style whose rectangle holds the point.
  HWND child = ::GetWindow(m_hWnd, GW_CHILD);
  for (; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT area{};
    ::GetWindowRect(child, &area);
    POINT corner{area.left, area.top};
    ::ScreenToClient(m_hWnd, &corner);
    const bool holds = point.x >= corner.x && point.y >= corner.y && point.x < corner.x + (area.right - area.left) &&
                       point.y < corner.y + (area.bottom - area.top);
    if (holds && ::GetDlgCtrlID(child) != 0 && (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) break;
  }
  if (!child) return -1;
  if (info) {
    info->hwnd = m_hWnd;
    info->uId = reinterpret_cast<UINT_PTR>(child);
    info->uFlags |= TTF_IDISHWND;
    info->lpszText = LPSTR_TEXTCALLBACKW;
  }
  return ::GetDlgCtrlID(child);
}

void CWnd::hit_test_tool(LPARAM client_point) const {
  for (HWND window = m_hWnd; window; window = ::GetParent(window)) {
    const CWnd* object = FromHandlePermanent(window);
    if (!object || !object->tool_tips_) continue;
    POINT point{static_cast<SHORT>(LOWORD(client_point)), static_cast<SHORT>(HIWORD(client_point))};
    ::ClientToScreen(m_hWnd, &point);
    ::ScreenToClient(window, &point);
    TOOLINFO info{};
    info.cbSize = sizeof info;
    object->OnToolHitTest(CPoint(point.x, point.y), &info);
    return;
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wparam, lparam);
  return ::DefWindowProcW(m_hWnd, message, wparam, lparam);
}

LRESULT CWnd::Default() { return DefWindowProc(current_.message, current_.wparam, current_.lparam); }

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {nullptr}}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CWnd::find_entry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
      if (entry->nMessage != message) continue;
      if (message == WM_COMMAND || message == WM_NOTIFY) {
        if (entry->nCode == code && id >= entry->nID && id <= entry->nLastID) return entry;
      } else if (message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY) {
        if (entry->nCode == code) return entry;
      } else {
        return entry;
      }
    }
  }
  return nullptr;
}

BOOL CWnd::dispatch(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const AfxHandler& handler = entry.pfn;
  switch (entry.nSig) {
    case AfxSig_vv:
      (this->*handler.vv)();
      break;
    case AfxSig_vw:
      (this->*handler.vw)(LOWORD(wparam));
      break;
    case AfxSig_lwl:
      *result = (this->*handler.lwl)(wparam, lparam);
      break;
    case AfxSig_notify:
      (this->*handler.notify)(reinterpret_cast<NMHDR*>(lparam), result);
      break;
    case AfxSig_notify_range: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      (this->*handler.notify_range)(static_cast<UINT>(header->idFrom),
                                                                                   header, result);
      break;
    }
    case AfxSig_scroll:
      // As the framework does, a trackbar's notice passes the trackbar's own object in the scroll bar's
      // place: the handler casts it back to what it is.
      (this->*handler.scroll)(
          LOWORD(wparam), static_cast<SHORT>(HIWORD(wparam)),
          reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lparam))));
      break;
    case AfxSig_timer:
      (this->*handler.timer)(wparam);
      break;
    case AfxSig_help:
      *result = (this->*handler.help)(reinterpret_cast<HELPINFO*>(lparam));
      break;
    case AfxSig_context:
      (this->*handler.context)(FromHandle(reinterpret_cast<HWND>(wparam)),
                                                                        CPoint(lparam));
      break;
    case AfxSig_drawitem:
      (this->*handler.drawitem)(
          static_cast<int>(wparam), reinterpret_cast<LPDRAWITEMSTRUCT>(lparam));
      *result = TRUE;
      break;
    case AfxSig_measureitem:
      (this->*handler.measureitem)(
          static_cast<int>(wparam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lparam));
      *result = TRUE;
      break;
    case AfxSig_setcursor:
      *result = (this->*handler.setcursor)(
          FromHandle(reinterpret_cast<HWND>(wparam)), LOWORD(lparam), HIWORD(lparam));
      break;
    case AfxSig_showwindow:
      (this->*handler.showwindow)(static_cast<BOOL>(wparam),
                                                                    static_cast<UINT>(lparam));
      break;
    case AfxSig_focus:
      (this->*handler.focus)(FromHandle(reinterpret_cast<HWND>(wparam)));
      break;
    case AfxSig_capture:
      (this->*handler.focus)(FromHandle(reinterpret_cast<HWND>(lparam)));
      break;
    case AfxSig_mouse:
      (this->*handler.mouse)(static_cast<UINT>(wparam), CPoint(lparam));
      break;
    case AfxSig_key:
      (this->*handler.key)(
          static_cast<UINT>(wparam), LOWORD(lparam), HIWORD(lparam));
      break;
    case AfxSig_ctlcolor:
      // The CTLCOLOR_ kinds follow the order of the WM_CTLCOLOR messages.
      *result = reinterpret_cast<LRESULT>((this->*handler.ctlcolor)(
          CDC::FromHandle(reinterpret_cast<HDC>(wparam)), FromHandle(reinterpret_cast<HWND>(lparam)),
          message - WM_CTLCOLORMSGBOX));
      break;
    case AfxSig_ctlcolor_reflect:
      // Reached with the parent's WM_CTLCOLOR message.
      *result = reinterpret_cast<LRESULT>((this->*handler.ctlcolor_reflect)(
          CDC::FromHandle(reinterpret_cast<HDC>(wparam)), message - WM_CTLCOLORMSGBOX));
      break;
    case AfxSig_nccalcsize:
      (this->*handler.nccalcsize)(static_cast<BOOL>(wparam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam));
      break;
    case AfxSig_getdlgcode:
      *result = (this->*handler.getdlgcode)();
      break;
    default:
      return FALSE;
  }
  return TRUE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_COMMAND:
      return OnCommand(wparam, lparam);
    case WM_NOTIFY:
      return OnNotify(wparam, lparam, result);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM: {
      // Owner drawing goes first to the control's own object (CComboBox::DrawItem ...).
      HWND control = nullptr;
      if (message == WM_DRAWITEM) {
        control = reinterpret_cast<LPDRAWITEMSTRUCT>(lparam)->hwndItem;
      } else if (message == WM_COMPAREITEM) {
        control = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lparam)->hwndItem;
      } else {
        control = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<LPMEASUREITEMSTRUCT>(lparam)->CtlID));
      }
      if (reflect_to(control, message, wparam, lparam, result)) return TRUE;
      break;
    }
    default:
      break;
  }
  const AFX_MSGMAP_ENTRY* entry = find_entry(message, 0, 0);
  if (entry) return dispatch(*entry, message, wparam, lparam, result);
  // Without a handler of the parent's own, a control's colours are still its object's to choose.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    return reflect_to(reinterpret_cast<HWND>(lparam), message, wparam, lparam, result);
  }
  return FALSE;
}

BOOL CWnd::reflect_to(HWND control, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  CWnd* child = FromHandlePermanent(control);
  return child && child != this && child->OnChildNotify(message, wparam, lparam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  LRESULT ignored = 0;
  if (!result) result = &ignored;
  if (message == WM_COMMAND) {
    const AFX_MSGMAP_ENTRY* entry = find_entry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wparam), 0);
    return entry && dispatch(*entry, message, wparam, lparam, result);
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    const AFX_MSGMAP_ENTRY* entry = find_entry(WM_REFLECT_BASE + WM_NOTIFY, header->code, 0);
    return entry && dispatch(*entry, message, wparam, lparam, result);
  }
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // A control that answers no brush leaves the choice to its parent.
    const AFX_MSGMAP_ENTRY* entry = find_entry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
    LRESULT brush = 0;
    if (!entry || !dispatch(*entry, message, wparam, lparam, &brush) || !brush) return FALSE;
    *result = brush;
    return TRUE;
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) {
  LRESULT reflected = 0;
  if (lparam && reflect_to(reinterpret_cast<HWND>(lparam), WM_COMMAND, wparam, lparam, &reflected)) return TRUE;
  const AFX_MSGMAP_ENTRY* entry = find_entry(WM_COMMAND, HIWORD(wparam), LOWORD(wparam));
  if (!entry) return FALSE;
  LRESULT ignored = 0;
  return dispatch(*entry, WM_COMMAND, wparam, lparam, &ignored);
}

BOOL CWnd::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  if (reflect_to(header->hwndFrom, WM_NOTIFY, wparam, lparam, result)) return TRUE;
  const AFX_MSGMAP_ENTRY* entry = find_entry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
  return entry ? dispatch(*entry, WM_NOTIFY, 0, lparam, result) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  return ReflectChildNotify(message, wparam, lparam, result);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL save_and_validate) {
  CDataExchange exchange(this, save_and_validate);
  try {
    DoDataExchange(&exchange);
  } catch (CException* failure) {
    failure->Delete();
    return FALSE;
  }
  return TRUE;
}

// The default handlers pass the message on, as if no table had named it.
void CWnd::OnPaint() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* window, UINT) {
  LRESULT brush = 0;
  if (window && reflect_to(window->m_hWnd, current_.message, current_.wparam, current_.lparam, &brush)) {
    return reinterpret_cast<HBRUSH>(brush);
  }
  return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
