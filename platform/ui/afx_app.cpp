// The application object, the module's resources and the framework's message boxes.

#include "base/modules.h"
#include "base/resources.h"
#include "ui/afxwin.h"

namespace {

CWinApp* current_app = nullptr;
HINSTANCE resource_handle = nullptr;
bool resource_handle_set = false;

}  // namespace

CWinApp::CWinApp(LPCWSTR app_name) {
  if (app_name) {
    app_name_ = app_name;
    m_pszAppName = app_name_;
  }
  current_app = this;
}

CWinApp::~CWinApp() {
  if (current_app == this) current_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return current_app; }

HINSTANCE AfxGetInstanceHandle() { return current_app ? current_app->m_hInstance : nullptr; }

HINSTANCE AfxGetResourceHandle() { return resource_handle_set ? resource_handle : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE resources) {
  resource_handle = resources;
  resource_handle_set = true;
}

LPCWSTR AfxGetAppName() { return current_app && current_app->m_pszAppName ? current_app->m_pszAppName : u""; }

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  CWnd* main = current_app ? current_app->m_pMainWnd : nullptr;
  return ::MessageBoxW(main ? main->m_hWnd : nullptr, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT prompt_id, UINT type, UINT help_id) {
  CString text;
  text.LoadString(prompt_id);
  return AfxMessageBox(text, type, help_id);
}

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE state;
  return &state;
}

BOOL CBitmap::LoadBitmap(UINT id) {
  m_hObject = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  return m_hObject != nullptr;
}
