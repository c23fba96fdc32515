// CSendHTTPRequest: the limits and names of the separate-file submission, from the definition's kavo part.

#include <string>

#include "download/definition_query.h"
#include "download/send_http_request.h"
#include "settings/number_text.h"

namespace {

constexpr int kDefaultJobNameMaxLength = 300;
constexpr int kDefaultSettingMaxLength = 1024;

// The decimal attribute of the first element, or the default when the text does not load or it is missing.
int DecimalAttribute(const CSendHTTPRequest& request, const char16_t* element, int fallback) {
  return AskDefinition(request, fallback, [&](CXMLParser& parser) {
    std::u16string value;
    if (!parser.GetAttributeValues_3(element, u"maxlength", value)) return fallback;
    return static_cast<int>(TextToInt(value, 10));
  });
}

// The attribute of the first `setting` into `value` when found; 1 then.
int SettingAttribute(const CSendHTTPRequest& request, const char16_t* attribute, std::u16string& value) {
  return AskDefinition(request, 0, [&](CXMLParser& parser) {
    std::u16string text;
    if (!parser.GetAttributeValues_3(u"setting", attribute, text)) return 0;
    value = std::move(text);
    return 1;
  });
}

// Where the setting's xpath splits: its first and second "/" (npos when missing).
struct PathSlashes {
  std::size_t first;
  std::size_t second;
};
PathSlashes SlashesOf(const std::u16string& path) {
  const std::size_t first = path.find(u'/');
  return {first, first == std::u16string::npos ? first : path.find(u'/', first + 1)};
}

}  // namespace

int CSendHTTPRequest::GetJobNameMaxLength() { return DecimalAttribute(*this, u"jobname", kDefaultJobNameMaxLength); }

int CSendHTTPRequest::GetSettingMaxLength() { return DecimalAttribute(*this, u"setting", kDefaultSettingMaxLength); }

int CSendHTTPRequest::GetAccountPrefix(std::u16string& prefix) {
  return AskDefinition(*this, 0, [&](CXMLParser& parser) {
    std::u16string text;
    if (!parser.GetNodeValue_3(u"accountprefix", text)) return 0;
    prefix = std::move(text);
    return 1;
  });
}

int CSendHTTPRequest::GetSettingName(std::u16string& name) { return SettingAttribute(*this, u"name", name); }

int CSendHTTPRequest::GetSettingXPath(std::u16string& path) {
  path.clear();
  return SettingAttribute(*this, u"xpath", path);
}

int CSendHTTPRequest::GetSettingXPathHead(std::u16string& head) {
  std::u16string path;
  GetSettingXPath(path);
  if (path.empty()) return 0;
  const PathSlashes slashes = SlashesOf(path);
  head = slashes.second == std::u16string::npos ? std::u16string()
                                                : path.substr(slashes.first + 1, slashes.second - slashes.first - 1);
  return 1;
}

int CSendHTTPRequest::GetSettingXPathTail(std::u16string& tail) {
  std::u16string path;
  GetSettingXPath(path);
  if (path.empty()) return 0;
  const PathSlashes slashes = SlashesOf(path);
  tail = slashes.second == std::u16string::npos ? path : path.substr(slashes.second + 1);
  return 1;
}
