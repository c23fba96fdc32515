#pragma once
// CSendHTTPRequest: one download of the accounting field definition from the printer's host
// ("/servlet/LVDownloadFields" on port 80, or another document where a caller addresses one), and the
// questions the exports and the accounting dialog ask of the downloaded (or cached) definition. Every query
// loads the text into its own CXMLParser and releases it.
//
// One deadline (the machine setting of download/download_timeout.h) covers the whole exchange: the send on
// the worker thread, the status and the body, which is capped. Used by one thread at a time.

#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "caldra_avail_info.h"
#include "net/wininet.h"

class CSendHTTPRequest {
 public:
  // Download's answers.
  static constexpr int kDownloaded = 0;
  static constexpr int kFailed = 1;
  static constexpr int kNotOpened = 5;
  static constexpr int kNotADefinition = 6;

  CSendHTTPRequest() = default;
  virtual ~CSendHTTPRequest() = default;
  CSendHTTPRequest(const CSendHTTPRequest&) = delete;
  CSendHTTPRequest& operator=(const CSendHTTPRequest&) = delete;

  void SetAvailInfo(const CaldraAvailInfo& info);
  int GetAvailable() const { return available; }

  // 0 downloaded and a field definition; 1 failed; 5 the request could not be opened; 6 not a definition.
  int Download();
  // 0 decided; 1 not a definition, or a failed download of a never checked printer; 3 another download
  // failure; 4 no connection, or a definition that does not load.
  int CheckAvailability();

  // 0 no submission, 1 the values go in the same file, 2 in a separate file.
  int GetSubmissionMode();
  int HasSubmission();
  // The limits and names of the separate-file form (the definition's kavo part).
  int GetJobNameMaxLength();
  int GetSettingMaxLength();
  int GetAccountPrefix(std::u16string& prefix);
  int GetSettingName(std::u16string& name);
  int GetSettingXPath(std::u16string& path);
  int GetSettingXPathHead(std::u16string& head);
  int GetSettingXPathTail(std::u16string& tail);

  // Merges the user's stored values into the definition: 0 input needed, 1 complete, 2 error.
  int MergeStoredValues();
  // Saves the definition as the printer's cache file, and the raw download beside it.
  void CacheDefinition();

  // Whether the text holds the element: its start tag with attributes (when allowed) or bare, followed later
  // by its end tag, or as an empty element; `absentResult` when it does not.
  int CheckElement(std::u16string_view name, int absentResult, bool attributesAllowed) const;

  std::u16string GetText() const { return definitionText; }
  std::u16string GetRawText() const { return rawText; }

  const char16_t* host = nullptr;  // the caller's; outlives the request
  std::int32_t request = 0;
  std::int32_t available = 0;
  std::int32_t required = 0;
  char16_t time[kCaldraTextUnits] = {};
  char16_t date[kCaldraTextUnits] = {};
  std::u16string definitionText;
  std::u16string rawText;
  int language = 0;
  HANDLE printer = nullptr;
  std::u16string serviceUrl;
  // Where the request goes on the host. A caller that addresses another document than the field definition
  // turns the definition's structure check off.
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  std::u16string path = u"/servlet/LVDownloadFields";
  int checkDefinitionStructure = 1;
  // 0: a body that is not UTF-8 fails without its error dialog (the caller reports failures itself).
  int reportErrors = 1;
  int downloaded = 0;
  int useUserName = 0;
  int mergeFlag = 0;
  std::u16string userName;
  HINTERNET requestHandle = nullptr;
  HINTERNET connectionHandle = nullptr;
  HINTERNET internetHandle = nullptr;

 private:
  // 1 with the three handles open; 0 after the error dialog for the Windows error.
  int OpenRequest();
  void CloseHandles();
  // Sends on a worker thread and reads the answer, all within the deadline.
  int SendAndRead(const std::u16string& headers);
  // Reads the body; 1 unless it was read whole within the cap.
  int ReadBody(std::string& body);
  // 1 when the text has the structure of a field definition.
  int CheckDefinitionStructure() const;
  void StampNow();
};
