#pragma once
// The download of the accounting field definitions from the printer's controller: one GET of
// "/servlet/LVDownloadFields" on port 80, read in blocks. A header download keeps only the ticket element and
// stops reading once it is complete; a configuration download keeps the whole text. The answers are
// HttpBackchannelCode values.

#include <string>

#include "backchannel_records_x86.h"
#include "base/sync.h"
#include "base/time.h"
#include "net/wininet.h"

class CHTTPBackchannel {
 public:
  // `zone`: the IPv6 zone the reachability test found for a link-local host (empty otherwise); the connection
  // uses it as the scope id. Every block is read under `sharedLock`, the query's connection lock.
  CHTTPBackchannel(const std::u16string& host, const std::u16string& zone, CRITICAL_SECTION* sharedLock);
  virtual ~CHTTPBackchannel();
  CHTTPBackchannel(const CHTTPBackchannel&) = delete;
  CHTTPBackchannel& operator=(const CHTTPBackchannel&) = delete;

  // HttpDone, HttpAddressNotValid or HttpNoHandle.
  int OpenConnection();
  // `header` 1: the ticket element only, 0: the whole text. HttpDone, HttpSendFailed (also for a transfer
  // that broke off, and for a text beyond 16 MiB), HttpStatusNotOk or HttpNotChanged.
  int GetXMLFile(int header);
  void CloseInternetHandles();

  // The Last-Modified time of the text held (in: of the text the caller holds).
  FILETIME Stamp() const { return stamp_; }
  void SetStamp(FILETIME stamp) { stamp_ = stamp; }
  const std::string& Text() const { return text_; }

 private:
  bool SameStampAsHeld(const FILETIME& modified) const;
  // Reads the body block by block; false when a read failed or the text would grow beyond its cap.
  bool ReadBody(bool header);

  std::u16string host_;
  std::u16string zone_;
  std::u16string path_;
  INTERNET_PORT port_;
  bool addressInvalid_;
  FILETIME stamp_{};
  CRITICAL_SECTION* sharedLock_;
  std::string text_;
  HINTERNET internet_ = nullptr;
  HINTERNET connection_ = nullptr;
  HINTERNET request_ = nullptr;
};

// The worker of a download (the query's context is its parameter); ends with an HttpBackchannelCode, or 6
// when the query's interruption stopped it (the result record then gets no text).
DWORD WINAPI BackchannelHTTPThread(LPVOID context);
