/*
 * Maps page controls to help topics through a fixed table and builds the HTML Help request path
 * from the help file, topic and window suffix. LoadHtmlHelp calls the help control module's wide
 * entry only when HelpControlEntry yields one.
 */
#include "page_help.h"

#include <algorithm>
#include <iterator>

#include "device_settings_ids.h"
#include "entry/help_control.h"

namespace {

struct HelpTopicRow {
  int control;
  const char16_t* topic;
};

constexpr HelpTopicRow kHelpTopics[] = {
    {IDC_CONNECT, u"M026306"},
    {IDC_HOST_NAME, u"M026307"},
    {IDC_CONFIGURATION_GROUP, u"M064172"},
    {IDC_CONFIGURATION_TEXT, u"M064172"},
    {IDC_MODIFY, u"M064172"},
};

// Linear search of the five rows; a control absent from the table yields null, which FindHelpTopic
// turns into an empty view.
const HelpTopicRow* FindRow(int control) {
  const auto* row = std::find_if(std::begin(kHelpTopics), std::end(kHelpTopics),
                                 [control](const HelpTopicRow& r) { return r.control == control; });
  return row == std::end(kHelpTopics) ? nullptr : row;
}

}  // namespace

std::u16string_view FindHelpTopic(int control) {
  const HelpTopicRow* row = FindRow(control);
  return row ? row->topic : u"";
}

bool HasHelpTopic(int control) { return FindRow(control) != nullptr; }

// No separators are added: a help path "h.chm", topic "T" and suffix ">w" give
// "h.chm::/JVFYK_LA-T.htm>w".
std::u16string HelpTopicPath(const WCHAR* helpPath, std::u16string_view topic, std::u16string_view windowSuffix) {
  std::u16string path = helpPath;
  path += u"::/JVFYK_LA-";
  path += topic;
  path += u".htm";
  path += windowSuffix;
  return path;
}

HWND LoadHtmlHelp(HWND owner, LPCWSTR path, UINT command, DWORD_PTR data) {
  const HTMLHELPW_PROC entry = HelpControlEntry();
  return entry ? entry(owner, path, command, data) : nullptr;
}
