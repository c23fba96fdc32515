// GetCaldraAcctgInfo: the print-time question whether the job carries accounting values and how, with the
// accounting dialog when the user's values are missing. It never stops a job for a technical reason: only a
// cancel in the dialog does.

#include "caldra_acctg_info.h"
#include "dialog/account_view.h"
#include "download/send_http_request.h"
#include "fixed_text_field.h"
#include "frame/help_file_path.h"
#include "frame/text_boxes.h"
#include "jivfykxml_exports.h"
#include "provider/url_provider.h"
#include "settings/field_text.h"
#include "settings/xml_string.h"
#include "store/accounting_store.h"
#include "store/definition_cache.h"
#include "store/store_integers.h"
#include "store/stored_lines.h"

namespace {

constexpr int kGoOn = 0;
constexpr int kCancelled = 1;
constexpr int kDefinitionUnchanged = -1;
constexpr std::int32_t kNoSubmission = 0;
constexpr std::int32_t kSameFile = 1;
constexpr std::int32_t kSeparateFile = 2;
// MergeStoredValues' answers.
constexpr int kInputNeeded = 0;
constexpr int kComplete = 1;
constexpr int kMergeError = 2;

std::int32_t StoredValueF3216(HANDLE printer) {
  std::int32_t value = 0;
  return ReadValueF3216(printer, value) ? value : 0;
}

// Whether this download is the one cached last: the cache file reads and the raw copy beside it is the same text.
bool SameAsCachedDownload(const CSendHTTPRequest& request) {
  std::u16string cached;
  std::u16string rawCopy;
  return ReadDefinitionCache(request.printer, cached) && ReadRawDefinitionCopy(request.printer, rawCopy) &&
         rawCopy == request.GetRawText();
}

// The accounting dialog on the request's definition, at print time: its DoModal answer.
INT_PTR AskUser(const CSendHTTPRequest& request, const CaldraAcctgInfo& info, LPCWSTR host) {
  const std::u16string helpFile = GetHelpFilePath(request.language);
  CAccountView view(nullptr);
  view.host = host;
  view.printer = request.printer;
  view.language = request.language;
  view.definitionText = request.GetText();
  view.printTime = 1;
  view.gateOkOnRequired = 1;
  view.userName = FieldText(info.userName);
  view.helpFile = helpFile.c_str();
  return view.DoModal();
}

// The separate file's names and limits from the definition's kavo part.
void FillSeparateFile(CSendHTTPRequest& request, CaldraAcctgInfo& info) {
  info.jobNameMaxLength = request.GetJobNameMaxLength();
  std::u16string text;
  if (request.GetAccountPrefix(text)) CopyIntoField(info.accountPrefix, text);
  if (request.GetSettingName(text)) CopyIntoField(info.settingName, text);
  info.settingMaxLength = request.GetSettingMaxLength();
  if (request.GetSettingXPathHead(text)) CopyIntoField(info.settingPathHead, text);
  if (request.GetSettingXPathTail(text)) CopyIntoField(info.settingPathTail, text);
}

// The stored identities of the user for the job, as the user entered them (item values are stored escaped).
void FillIdentities(const std::u16string& ticketValues, CaldraAcctgInfo& info) {
  const auto copyUnescaped = [](auto& field, std::u16string& text) {
    CXMLString::UnescapeEntities(text);
    CXMLString::UnescapeBackslashes(text);
    CopyIntoField(field, text);
  };
  std::u16string text;
  GetStoredAid(text, ticketValues);
  copyUnescaped(info.accountId, text);
  GetStoredUid(text, ticketValues);
  copyUnescaped(info.userId, text);
  GetStoredUsr(text, ticketValues);
  copyUnescaped(info.userName, text);
}

}  // namespace

DLLEXPORT int WINAPI GetCaldraAcctgInfo(LPCWSTR host, CaldraAcctgInfo* info, int languageIndex, LPVOID,
                                        HANDLE printer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!info) return kGoOn;
  CSendHTTPRequest request;
  request.host = host;
  request.language = languageIndex;
  request.printer = printer;
  std::int32_t valuesMissing = 1;  // kept where the store cannot tell
  if (info->useSovanta) {
    std::u16string url;
    const int answer = QueryAccountingUrl(printer, host, url, languageIndex);
    if (answer == kProviderFailed) {
      ShowTextBox(kAdvancedAccountingFailedText, kServiceFailedMessageText, nullptr, languageIndex, printer);
      return kGoOn;
    }
    if (answer == kDefinitionUnchanged) {
      ReadValuesClearedFlag(valuesMissing, printer);
      if (valuesMissing == 0) {
        info->valueF3216 = StoredValueF3216(printer);
        return kGoOn;
      }
    }
  }

  const bool downloaded = request.Download() == CSendHTTPRequest::kDownloaded;
  info->valueF3216 = 0;
  if (!downloaded) {
    std::u16string cached;
    if (!ReadDefinitionCache(printer, cached)) {
      info->mode = kSameFile;
      return kGoOn;
    }
    request.definitionText = cached;
    info->valueF3216 = StoredValueF3216(printer);
  }
  if (!request.HasSubmission()) {
    info->mode = kNoSubmission;
    return kGoOn;
  }

  // A new definition takes the stored values in; a cached or unchanged one is asked as it stands.
  int merged = -1;
  if (downloaded && !SameAsCachedDownload(request)) {
    request.userName = FieldText(info->userName);
    request.useUserName = info->useSovanta;
    request.mergeFlag = 1;
    merged = request.MergeStoredValues();
    if (merged == kMergeError) {
      info->mode = kSameFile;
      return kGoOn;
    }
    request.CacheDefinition();
  }
  if (merged != kComplete) {
    if (merged != kInputNeeded) ReadValuesClearedFlag(valuesMissing, printer);
    if (merged == kInputNeeded || valuesMissing != 0) {
      const INT_PTR answer = AskUser(request, *info, host);
      if (answer == IDCANCEL) return kCancelled;
      if (answer == CAccountView::kUnusable) {
        info->mode = kSameFile;
        return kGoOn;
      }
    }
  }

  info->mode = request.GetSubmissionMode();
  std::u16string ticketValues;
  std::u16string displayValues;
  const bool stored = ReadStoredValues(printer, ticketValues, displayValues) == 0;
  if (ticketValues.empty()) info->mode = kSameFile;
  if (stored || info->mode == kSeparateFile) {
    if (info->mode == kSameFile) FillIdentities(ticketValues, *info);
    if (info->mode == kSeparateFile) FillSeparateFile(request, *info);
  }
  return kGoOn;
}
