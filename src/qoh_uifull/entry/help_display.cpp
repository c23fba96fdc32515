#include "entry/help_display.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "entry/help_control.h"

namespace {

constexpr std::u16string_view kTopicPrefix = u"::/JVFYK_LA-";
constexpr std::u16string_view kTopicExtension = u".htm";
// The help window type that context help opens its topics in.
constexpr std::u16string_view kContextWindow = u">second";

bool IsEmpty(const WCHAR* text) { return text == nullptr || text[0] == u'\0'; }

void DisplayTopic(HWND window, const std::u16string& text) {
  if (const HTMLHELPW_PROC entry = HelpControlEntry()) entry(window, text.c_str(), HH_DISPLAY_TOPIC, 0);
}

// The topic of the first row of `controlId`; empty when the table has none.
std::u16string_view TopicOf(int controlId, const ControlHelpRow* table, int rowCount) {
  const ControlHelpRow* end = table + std::max(rowCount, 0);
  const ControlHelpRow* row =
      std::find_if(table, end, [controlId](const ControlHelpRow& r) { return r.controlId == controlId; });
  if (row == end) return {};
  const auto* topicEnd = std::find(std::begin(row->topic), std::end(row->topic), u'\0');
  return {row->topic, static_cast<std::size_t>(topicEnd - std::begin(row->topic))};
}

void ShowControlTopic(HWND window, int controlId, const ControlHelpRow* table, int rowCount,
                      const WCHAR* helpFile) {
  if (table == nullptr || IsEmpty(helpFile)) return;
  const std::u16string_view topic = TopicOf(controlId, table, rowCount);
  if (topic.empty()) return;
  DisplayTopic(window, std::u16string(helpFile) + std::u16string(kTopicPrefix) + std::u16string(topic) +
                           std::u16string(kTopicExtension) + std::u16string(kContextWindow));
}

}  // namespace

void ShowHelpTopic(HWND owner, const WCHAR* topic, const WCHAR* helpFile) {
  if (owner == nullptr || IsEmpty(helpFile) || topic == nullptr) return;
  DisplayTopic(owner, std::u16string(helpFile) + std::u16string(kTopicPrefix) + topic + std::u16string(kTopicExtension));
}

void ShowContextMenuHelp(CWnd* dialog, CWnd* window, const ControlHelpRow* table, int rowCount,
                         const WCHAR* helpFile) {
  if (dialog == nullptr || window == nullptr) return;
  ShowControlTopic(dialog->GetSafeHwnd(), window->GetDlgCtrlID(), table, rowCount, helpFile);
}

void ShowHelpInfoHelp(const HELPINFO* info, const ControlHelpRow* table, int rowCount, const WCHAR* helpFile) {
  if (info == nullptr || info->iContextType != HELPINFO_WINDOW) return;
  ShowControlTopic(static_cast<HWND>(info->hItemHandle), info->iCtrlId, table, rowCount, helpFile);
}
