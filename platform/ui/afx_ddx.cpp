// Dialog data exchange and validation: members to controls on load, controls to members (checked) on save.

#include <cstdlib>
#include <string>

#include "base/winplat.h"
#include "ui/afxwin.h"

HWND CDataExchange::PrepareCtrl(int id) {
  const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  if (!control) {
    // A page naming a control its template lacks is a program error: the exchange stops.
    AfxThrowUserException();
  }
  m_hWndLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  const HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) AfxThrowUserException();
  // The control that failed gets the focus, an edit with its text selected, for the user to correct it.
  if (m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

namespace {

CString window_text(HWND control) {
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  return text;
}

std::string narrow_trimmed(const CString& text) {
  CString copy = text;
  copy.Trim();
  return winplat::to_utf8(copy.str());
}

void fail_with(CDataExchange* exchange, LPCWSTR message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  exchange->Fail();
}

}  // namespace

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  if (control.m_hWnd) return;
  const HWND window = exchange->PrepareCtrl(id);
  if (!control.SubclassWindow(window)) AfxThrowUserException();
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    value = window_text(control);
  } else {
    ::SetWindowTextW(control, value);
  }
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (!exchange->m_bSaveAndValidate) {
    const std::string digits = std::to_string(value);
    ::SetWindowTextW(control, winplat::from_utf8(digits).c_str());
    return;
  }
  const std::string text = narrow_trimmed(window_text(control));
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end || parsed < INT32_MIN || parsed > INT32_MAX) fail_with(exchange, u"Please enter an integer.");
  value = static_cast<int>(parsed);
}

void DDX_Text(CDataExchange* exchange, int id, UINT& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (!exchange->m_bSaveAndValidate) {
    ::SetWindowTextW(control, winplat::from_utf8(std::to_string(value)).c_str());
    return;
  }
  const std::string text = narrow_trimmed(window_text(control));
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  if (text.empty() || *end || text[0] == '-' || parsed > UINT32_MAX) {
    fail_with(exchange, u"Please enter a positive integer.");
  }
  value = static_cast<UINT>(parsed);
}

void DDX_Text(CDataExchange* exchange, int id, double& value) {
  const HWND control = exchange->PrepareEditCtrl(id);
  if (!exchange->m_bSaveAndValidate) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    ::SetWindowTextW(control, winplat::from_utf8(buffer).c_str());
    return;
  }
  const std::string text = narrow_trimmed(window_text(control));
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (text.empty() || *end) fail_with(exchange, u"Please enter a number.");
  value = parsed;
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Radio(CDataExchange* exchange, int id, int& value) {
  // The group runs from the named button to the next control that starts a group.
  HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) value = -1;
  int index = 0;
  do {
    if (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (exchange->m_bSaveAndValidate) {
        if (::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
      } else {
        ::SendMessageW(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      ++index;
    }
    control = ::GetWindow(control, GW_HWNDNEXT);
  } while (control && !(::GetWindowLongW(control, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DDX_CBString(CDataExchange* exchange, int id, CString& value) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    value = window_text(control);
    return;
  }
  // Loading selects the first item that starts with the text; a drop-down shows the text itself otherwise.
  if (::SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
      CB_ERR) {
    ::SetWindowTextW(control, value);
  }
}

void DDX_LBIndex(CDataExchange* exchange, int id, int& index) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void DDX_Slider(CDataExchange* exchange, int id, int& value) {
  const HWND control = exchange->PrepareCtrl(id);
  if (exchange->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0));
  } else {
    ::SendMessageW(control, TBM_SETPOS, TRUE, value);
  }
}

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
  if (exchange->m_bSaveAndValidate) {
    if (value.GetLength() > count) {
      CString message;
      message.Format(u"Please enter no more than %d characters.", count);
      fail_with(exchange, message);
    }
  } else if (exchange->m_hWndLastControl && exchange->m_bEditLastControl) {
    // Loading limits what the user can type.
    ::SendMessageW(exchange->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
  }
}

void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum) {
  if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  CString message;
  message.Format(u"Please enter an integer between %d and %d.", minimum, maximum);
  fail_with(exchange, message);
}

void DDV_MinMaxUInt(CDataExchange* exchange, UINT value, UINT minimum, UINT maximum) {
  if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  CString message;
  message.Format(u"Please enter an integer between %u and %u.", minimum, maximum);
  fail_with(exchange, message);
}

void DDV_MinMaxDouble(CDataExchange* exchange, const double& value, double minimum, double maximum) {
  if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  CString message;
  message.Format(u"Please enter a number between %g and %g.", minimum, maximum);
  fail_with(exchange, message);
}
