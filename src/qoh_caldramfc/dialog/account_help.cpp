// Context help of the accounting dialog: F1 and the context menu open the topic of the control asked about
// in the help file the caller named, through the HTML Help control loaded for that one call.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "base/modules.h"
#include "dialog/account_view.h"
#include "dialog/account_view_ids.h"
#include "ui/htmlhelp.h"

namespace {

struct HelpRow {
  std::int32_t controlId;
  char16_t topic[8];  // at most 7 characters and a terminator
};

// The storage folder box stands twice; the first row found counts.
constexpr HelpRow kHelpRows[] = {
    {IDC_ACCOUNT_FIELD_TREE, u"M026341"},     {IDC_ACCOUNT_STORAGE_FOLDER, u"M026341"},
    {IDC_ACCOUNT_TEXT_EDITOR, u"M026341"},    {IDC_ACCOUNT_PASSWORD_EDITOR, u"M026341"},
    {IDC_ACCOUNT_TEXT_AREA, u"M026341"},      {IDC_ACCOUNT_VALUE_LIST, u"M026341"},
    {IDC_ACCOUNT_SORTED_LIST, u"M026341"},    {IDC_ACCOUNT_BROWSE, u"M026341"},
    {IDC_ACCOUNT_STORAGE_FOLDER, u"M026341"}, {IDC_ACCOUNT_REFRESH, u"M026341"},
    {IDC_ACCOUNT_OK, u"M026341"},             {IDCANCEL, u"M026341"},
    {IDC_ACCOUNT_APPLY, u"M026341"},
};

constexpr std::u16string_view kTopicPrefix = u"::/JVFYK_LA-";
constexpr std::u16string_view kTopicSuffix = u".htm>second";
constexpr std::size_t kTopicChars = 8;

const HelpRow* RowOf(int controlId) {
  const auto row = std::find_if(std::begin(kHelpRows), std::end(kHelpRows),
                                [controlId](const HelpRow& r) { return r.controlId == controlId; });
  return row == std::end(kHelpRows) ? nullptr : row;
}

void ShowTopic(HWND caller, const char16_t* helpFile, const HelpRow& row) {
  if (helpFile == nullptr || helpFile[0] == u'\0') return;
  const std::u16string_view topic(row.topic, std::min(std::char_traits<char16_t>::length(row.topic), kTopicChars));
  const std::u16string path =
      helpFile + std::u16string(kTopicPrefix) + std::u16string(topic) + std::u16string(kTopicSuffix);
  const HMODULE control = LoadLibraryW(u"hhctrl.ocx");
  if (control == nullptr) return;
  const auto entry = reinterpret_cast<HTMLHELPW_PROC>(
      GetProcAddress(control, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(HHCTRL_ORDINAL_HTMLHELPW))));
  if (entry != nullptr) entry(caller, path.c_str(), HH_DISPLAY_TOPIC, 0);
  FreeLibrary(control);
}

}  // namespace

BOOL CAccountView::OnHelpInfo(HELPINFO* info) {
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW) {
    if (const HelpRow* row = RowOf(info->iCtrlId)) ShowTopic(static_cast<HWND>(info->hItemHandle), helpFile, *row);
  }
  return CDialog::OnHelpInfo(info);
}

void CAccountView::OnContextMenu(CWnd* window, CPoint) {
  if (window == nullptr || window->GetSafeHwnd() == m_hWnd) return;
  if (const HelpRow* row = RowOf(window->GetDlgCtrlID())) ShowTopic(window->GetSafeHwnd(), helpFile, *row);
}
