// The application object, the module's resources and the framework's message boxes.

#include "base/modules.h"
#include "base/resources.h"
#include "ui/afxwin.h"
#include "ui/dialog_keys.h"

// The application object belongs to the module whose data holds it (the program's when it lives elsewhere).
CWinApp::CWinApp(LPCWSTR app_name) {
  if (app_name) {
    app_name_ = app_name;
    m_pszAppName = app_name_;
  }
  module_state_ = winplat::ui::module_state_at(this);
  module_state_->m_pCurrentWinApp = this;
  m_hInstance = module_state_->m_hCurrentInstanceHandle;
}

// Kept from construction: while a library unloads, its addresses may no longer name it.
CWinApp::~CWinApp() {
  if (module_state_->m_pCurrentWinApp == this) module_state_->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  MSG message{};
  for (;;) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return -1;
    if (winplat::ui::pretranslate(message)) continue;  // a window object took it
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() {
  const AFX_MODULE_STATE* state = AfxGetModuleState();
  return state->m_hCurrentResourceHandle ? state->m_hCurrentResourceHandle : state->m_hCurrentInstanceHandle;
}

void AfxSetResourceHandle(HINSTANCE resources) { AfxGetModuleState()->m_hCurrentResourceHandle = resources; }

LPCWSTR AfxGetAppName() {
  const CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : u"";
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  const CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  return ::MessageBoxW(main ? main->m_hWnd : nullptr, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT prompt_id, UINT type, UINT help_id) {
  CString text;
  text.LoadString(prompt_id);
  return AfxMessageBox(text, type, help_id);
}

BOOL CBitmap::LoadBitmap(UINT id) {
  m_hObject = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  return m_hObject != nullptr;
}
