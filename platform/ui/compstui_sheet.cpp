// CommonPropertySheetUIW: asks the caller's PFNPROPSHEETUI function for its pages through ComPropSheet, runs
// them as one property sheet, and reports the outcome back to the function.

#include <algorithm>
#include <memory>
#include <vector>

#include "base/winplat.h"
#include "ui/compstui.h"
#include "ui/compstui_pages.h"
#include "ui/property_sheet.h"

namespace {

// A handle given out by ComPropSheet: the caller's group parent or a set of added pages.
struct PageSet {
  PFNPROPSHEETUI function = nullptr;  // only for a group parent made from a PFNPROPSHEETUI
  PROPSHEETUI_INFO info{};
  std::vector<HPROPSHEETPAGE> pages;
  std::vector<std::unique_ptr<winplat::ui::DlgPageContext>> dlgpages;  // behind the pages of a COMPROPSHEETUI
};

struct Session {
  std::vector<std::unique_ptr<PageSet>> sets;  // in page order; the first is the caller's group parent

  PageSet* find(HANDLE handle) const {
    for (const auto& set : sets) {
      if (set.get() == handle) return set.get();
    }
    return nullptr;
  }
  std::vector<HPROPSHEETPAGE> all_pages() const {
    std::vector<HPROPSHEETPAGE> pages;
    for (const auto& set : sets) pages.insert(pages.end(), set->pages.begin(), set->pages.end());
    return pages;
  }
  ~Session() {
    for (HPROPSHEETPAGE page : all_pages()) DestroyPropertySheetPage(page);
  }
};

// Sheets may open inside a sheet's page; ComPropSheet finds the one that gave out the handle.
thread_local std::vector<Session*> open_sessions;

LONG_PTR CALLBACK com_prop_sheet(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

PageSet* place(Session& session, std::size_t position, std::unique_ptr<PageSet> set) {
  PageSet* placed = set.get();
  session.sets.insert(session.sets.begin() + static_cast<std::ptrdiff_t>(std::min(position, session.sets.size())),
                      std::move(set));
  return placed;
}

PageSet* add_set(Session& session, std::size_t position, std::vector<HPROPSHEETPAGE> pages) {
  auto set = std::make_unique<PageSet>();
  set->pages = std::move(pages);
  return place(session, position, std::move(set));
}

// Where an inserted set goes relative to the set `anchor` names; the end when it names none.
std::size_t insert_position(const Session& session, HANDLE anchor, BYTE mode) {
  for (std::size_t i = 0; i < session.sets.size(); ++i) {
    if (session.sets[i].get() != anchor) continue;
    if (mode == INSPSUIPAGE_MODE_BEFORE) return i;
    if (mode == INSPSUIPAGE_MODE_AFTER) return i + 1;
  }
  return mode == INSPSUIPAGE_MODE_FIRST_CHILD ? 1 : session.sets.size();
}

LONG_PTR add_page(Session& session, std::size_t position, HPROPSHEETPAGE page) {
  if (!page) return 0;
  return reinterpret_cast<LONG_PTR>(add_set(session, position, {page}));
}

// The DLGPAGE pages of a COMPROPSHEETUI as one set; `count` (when given) receives how many, or the error.
LONG_PTR add_compropsheetui(Session& session, std::size_t position, HANDLE parent, const COMPROPSHEETUI* ui,
                            LONG* count) {
  if (!ui || ui->cbSize < sizeof(COMPROPSHEETUI) || (ui->cDlgPage && !ui->pDlgPage)) {
    if (count) *count = ERR_CPSUI_INVALID_PARAM;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<std::unique_ptr<winplat::ui::DlgPageContext>> contexts;
  std::vector<HPROPSHEETPAGE> pages;
  auto set = std::make_unique<PageSet>();
  for (WORD i = 0; i < ui->cDlgPage; ++i) {
    auto context = std::make_unique<winplat::ui::DlgPageContext>();
    context->ui = *ui;
    context->psp_info = PSPINFO{sizeof(PSPINFO), 0, parent, set.get(), com_prop_sheet};
    HPROPSHEETPAGE page = winplat::ui::create_dlgpage(*context, ui->pDlgPage[i]);
    if (!page) {
      for (HPROPSHEETPAGE made : pages) DestroyPropertySheetPage(made);
      if (count) *count = ERR_CPSUI_GETLASTERROR;
      return 0;
    }
    pages.push_back(page);
    contexts.push_back(std::move(context));
  }
  if (count) *count = static_cast<LONG>(pages.size());
  set->pages = std::move(pages);
  set->dlgpages = std::move(contexts);
  return reinterpret_cast<LONG_PTR>(place(session, position, std::move(set)));
}

LONG_PTR insert_pages(Session& session, HANDLE parent, HANDLE anchor, const INSERTPSUIPAGE_INFO* insert) {
  if (!insert || insert->cbSize < sizeof(INSERTPSUIPAGE_INFO)) return 0;
  const std::size_t position = insert_position(session, anchor, insert->Mode);
  switch (insert->Type) {
    case PSUIPAGEINSERT_PROPSHEETPAGE:
      return add_page(session, position,
                      CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(insert->dwData1)));
    case PSUIPAGEINSERT_HPROPSHEETPAGE:
      return add_page(session, position, reinterpret_cast<HPROPSHEETPAGE>(insert->dwData1));
    case PSUIPAGEINSERT_PCOMPROPSHEETUI:
      return add_compropsheetui(session, position, parent, reinterpret_cast<const COMPROPSHEETUI*>(insert->dwData1),
                                nullptr);
    case PSUIPAGEINSERT_GROUP_PARENT:
      return reinterpret_cast<LONG_PTR>(add_set(session, position, {}));
    default:
      SetLastError(ERROR_NOT_SUPPORTED);
      return 0;
  }
}

// The group parent's function hears the result of one of its page sets.
LONG_PTR set_result(PageSet& parent, HANDLE target, LPARAM result) {
  if (!parent.function) return 0;
  SETRESULT_INFO info{sizeof(SETRESULT_INFO), 0, target, result};
  parent.info.Reason = PROPSHEETUI_REASON_SET_RESULT;
  parent.function(&parent.info, reinterpret_cast<LPARAM>(&info));
  return 1;
}

LONG_PTR CALLBACK com_prop_sheet(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2) {
  Session* owner = nullptr;
  PageSet* parent = nullptr;
  for (auto open = open_sessions.rbegin(); open != open_sessions.rend() && !parent; ++open) {
    owner = *open;
    parent = owner->find(hComPropSheet);
  }
  if (!parent) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Session& session = *owner;
  switch (Function) {
    case CPSFUNC_ADD_HPROPSHEETPAGE:
      return add_page(session, session.sets.size(), reinterpret_cast<HPROPSHEETPAGE>(lParam1));
    case CPSFUNC_ADD_PROPSHEETPAGEW:
      return add_page(session, session.sets.size(),
                      CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1)));
    case CPSFUNC_ADD_PCOMPROPSHEETUIW:
      return add_compropsheetui(session, session.sets.size(), hComPropSheet,
                                reinterpret_cast<const COMPROPSHEETUI*>(lParam1), reinterpret_cast<LONG*>(lParam2));
    case CPSFUNC_INSERT_PSUIPAGEW:
      return insert_pages(session, hComPropSheet, reinterpret_cast<HANDLE>(lParam1),
                          reinterpret_cast<const INSERTPSUIPAGE_INFO*>(lParam2));
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(session.all_pages().size());
    case CPSFUNC_SET_RESULT:
      return set_result(*parent, reinterpret_cast<HANDLE>(lParam1), lParam2);
    default:
      SetLastError(ERROR_NOT_SUPPORTED);
      return 0;
  }
}

// Keeps the session reachable from ComPropSheet while the caller's function runs.
class OpenSession {
 public:
  explicit OpenSession(Session& session) { open_sessions.push_back(&session); }
  ~OpenSession() { open_sessions.pop_back(); }
  OpenSession(const OpenSession&) = delete;
  OpenSession& operator=(const OpenSession&) = delete;
};

}  // namespace

LONG WINAPI CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult) {
  if (!pfnPropSheetUI) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_INVALID_PARAM;
  }
  Session session;
  OpenSession open(session);
  PageSet& root = *add_set(session, 0, {});
  root.function = pfnPropSheetUI;
  root.info = PROPSHEETUI_INFO{sizeof(PROPSHEETUI_INFO), PROPSHEETUI_INFO_VERSION, PSUIINFO_UNICODE,
                               PROPSHEETUI_REASON_INIT, &root, com_prop_sheet, lParam, 0, 0};
  const auto finish = [&](bool ok) {
    root.info.Reason = PROPSHEETUI_REASON_DESTROY;
    pfnPropSheetUI(&root.info, ok ? TRUE : FALSE);
    if (pResult) *pResult = static_cast<DWORD>(root.info.Result);
  };
  if (pfnPropSheetUI(&root.info, lParam) <= 0) {
    finish(false);
    return ERR_CPSUI_GETLASTERROR;
  }
  PROPSHEETUI_INFO_HEADER info_header{};
  info_header.cbSize = sizeof(PROPSHEETUI_INFO_HEADER);
  info_header.hWndParent = hWndOwner;
  root.info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  pfnPropSheetUI(&root.info, reinterpret_cast<LPARAM>(&info_header));

  std::vector<HPROPSHEETPAGE> pages = session.all_pages();
  if (pages.empty()) {
    finish(false);
    SetLastError(ERROR_INVALID_DATA);
    return ERR_CPSUI_GETLASTERROR;
  }
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof(PROPSHEETHEADERW);
  header.hwndParent = hWndOwner;
  header.hInstance = info_header.hInst;
  header.pszCaption = info_header.pTitle;
  header.nPages = static_cast<UINT>(pages.size());
  header.phpage = pages.data();
  const INT_PTR ended = winplat::ui::run_property_sheet(header, nullptr, nullptr);
  if (ended == -1) {
    finish(false);
    return ERR_CPSUI_GETLASTERROR;
  }
  finish(ended == IDOK);
  return ended == IDOK ? CPSUI_OK : CPSUI_CANCEL;
}
