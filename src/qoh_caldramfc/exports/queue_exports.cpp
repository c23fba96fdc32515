// The queue exports: the queue capability document fetched and parsed, the queue's status refreshed through the
// URL provider, and single values taken out of XML answers.

#include <algorithm>
#include <optional>

#include "download/send_http_request.h"
#include "exports/queue_url.h"
#include "frame/text_boxes.h"
#include "jivfykxml_exports.h"
#include "parser/xml_parser.h"
#include "provider/url_provider.h"
#include "store/queue_tables.h"

namespace {

constexpr int kFailed = 1;
constexpr int kNotFound = 1;
constexpr int kFound = 0;
constexpr int kChanged = 0;
constexpr int kUnchanged = -1;
constexpr std::size_t kTokenUnits = 300;
constexpr std::size_t kResponseUnits = 1000;

void ShowServiceFailed(int showErrors, HMODULE languageDll, int languageIndex, HANDLE printer) {
  if (!showErrors) return;
  ShowTextBox(kServiceFailedCaptionText, kServiceFailedMessageText, languageDll, languageIndex, printer);
}

// The queue document at `address`, parsed into the record: the download's failure, or the parse's answer (0
// when the document does not load).
int FetchQueueCaps(const HttpAddress& address, HANDLE printer, int languageIndex, QueueCapsInfo& caps,
                   int showErrors) {
  CSendHTTPRequest request;
  request.host = address.host.c_str();
  request.port = address.port;
  request.path = address.path;
  // A queue document is no field definition; the parse decides whether it serves.
  request.checkDefinitionStructure = 0;
  request.reportErrors = showErrors;
  request.printer = printer;
  request.language = languageIndex;
  const int downloaded = request.Download();
  if (downloaded == CSendHTTPRequest::kNotOpened) {
    if (showErrors) ShowTextBox(kNoConnectionCaptionText, kNoConnectionMessageText, nullptr, languageIndex, printer);
    return downloaded;
  }
  if (downloaded != CSendHTTPRequest::kDownloaded) {
    ShowServiceFailed(showErrors, nullptr, languageIndex, printer);
    return downloaded;
  }
  CXMLParser parser;
  parser.SetXMLText(request.GetText());
  parser.printer = printer;
  parser.language = languageIndex;
  parser.reportByErrorDialog = 0;
  if (!parser.InitParser()) return 0;
  const int result = parser.ParseQueueCaps(caps);
  parser.ReleaseParser();
  return result;
}

// The text of the first `element` of the XML text into the buffer of `units` when it fits with its
// terminator: kFound; kNotFound otherwise, the buffer untouched.
int CopyElementText(LPCWSTR xml, const char16_t* element, LPWSTR buffer, std::size_t units) {
  CXMLParser parser;
  parser.SetXMLText(xml ? xml : u"");
  if (!parser.InitParser()) return kNotFound;
  std::u16string value;
  const int read = parser.GetNodeValue_3(element, value);
  parser.ReleaseParser();
  if (!read || value.size() >= units || !buffer) return kNotFound;
  std::copy(value.begin(), value.end(), buffer);
  buffer[value.size()] = u'\0';
  return kFound;
}

}  // namespace

DLLEXPORT int WINAPI GetQueueCaps(HANDLE printer, INT_PTR first, INT_PTR second, QueueCapsInfo* caps, int showErrors,
                                  int languageIndex) {
  if (!caps) return kFailed;
  std::u16string url;
  const std::optional<HttpAddress> address =
      QueryQueueUrl(printer, first, second, url) == kProviderFailed ? std::nullopt : SplitHttpUrl(url);
  if (!address) {
    ShowServiceFailed(showErrors, nullptr, languageIndex, printer);
    return kFailed;
  }
  return FetchQueueCaps(*address, printer, languageIndex, *caps, showErrors);
}

DLLEXPORT int WINAPI GetQueueStatusUpdate(HANDLE printer, HMODULE languageDll, INT_PTR first, INT_PTR second,
                                          QueueStatusInfo* status, int showErrors) {
  if (!status) return kFailed;
  std::int32_t held = 0;
  std::u16string statusName;
  if (QueryRefreshedQueueStatus(printer, first, second, held, statusName) == kProviderFailed) {
    ShowServiceFailed(showErrors, languageDll, 0, nullptr);
    return kFailed;
  }
  int result = kUnchanged;
  if (status->held != held) {
    status->held = held;
    result = kChanged;
  }
  std::int32_t code = 0;
  if (LookupStatusReason(StatusReasonTable, statusName, code) && code != status->statusCode) {
    status->statusCode = code;
    result = kChanged;
  }
  return result;
}

DLLEXPORT int WINAPI GetTokenFromXML(LPCWSTR xml, LPWSTR token) {
  return CopyElementText(xml, u"token", token, kTokenUnits);
}

DLLEXPORT int WINAPI GetResponseFromXML(LPCWSTR xml, LPWSTR response) {
  return CopyElementText(xml, u"doRequestResult", response, kResponseUnits);
}
