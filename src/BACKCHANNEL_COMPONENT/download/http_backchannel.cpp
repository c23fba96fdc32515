#include "download/http_backchannel.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "driver/query_trace.h"

namespace {

constexpr std::u16string_view kTrace = u" -+-+-+-> CHTTPBackchannel::";
constexpr char16_t kAgent[] = u"JivFyk";
constexpr char16_t kDownloadPath[] = u"/servlet/LVDownloadFields";
constexpr char16_t kRequestHeaders[] = u"Accept: text/*\r\nUser-Agent: JivFyk\r\n";
// Reload, no cache write, no automatic redirect, hyperlink, no-cache pragma.
constexpr DWORD kRequestFlags = 0x84200500u;
constexpr DWORD kHeaderBlockBytes = 500;
constexpr DWORD kConfigurationBlockBytes = 8192;
// A field definition document is a few kilobytes; a body far beyond that is not one and is not read on.
constexpr std::size_t kTextCap = std::size_t{16} << 20;
constexpr std::string_view kTicketStart = "<ticket>";
constexpr std::string_view kTicketEnd = "</ticket>";

void Trace(std::u16string_view text) { TraceStep(kTrace, text); }

void Close(HINTERNET& handle) {
  if (handle) InternetCloseHandle(handle);
  handle = nullptr;
}

// Where the ticket element lies in the text: from its first "<ticket>" to the end of the "</ticket>" after it.
struct TicketSpan {
  std::size_t begin = std::string::npos;
  std::size_t end = std::string::npos;
  bool found() const { return end != std::string::npos; }
};

TicketSpan FindTicket(const std::string& text) {
  TicketSpan span;
  span.begin = text.find(kTicketStart);
  if (span.begin == std::string::npos) return span;
  const std::size_t close = text.find(kTicketEnd, span.begin + kTicketStart.size());
  if (close != std::string::npos) span.end = close + kTicketEnd.size();
  return span;
}

}  // namespace

CHTTPBackchannel::CHTTPBackchannel(const std::u16string& host, const std::u16string& zone,
                                   CRITICAL_SECTION* sharedLock)
    : host_(host),
      zone_(zone),
      path_(kDownloadPath),
      port_(INTERNET_DEFAULT_HTTP_PORT),
      addressInvalid_(host.empty() || path_.empty()),
      sharedLock_(sharedLock) {}

CHTTPBackchannel::~CHTTPBackchannel() {
  Trace(u"~CHTTPBackchannel");
  CloseInternetHandles();
}

void CHTTPBackchannel::CloseInternetHandles() {
  Close(connection_);
  Close(internet_);
  Close(request_);
}

int CHTTPBackchannel::OpenConnection() {
  Trace(u"OpenConnection - Entering");
  if (addressInvalid_) {
    Trace(u"URL NOT VALID - Exiting");
    return HttpAddressNotValid;
  }
  internet_ = InternetOpenW(kAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  if (!internet_) {
    Trace(u"Failed to get a HINTERNET root handle");
    return HttpNoHandle;
  }
  // A link-local controller is reached through the zone the reachability test found.
  const std::u16string server = zone_.empty() ? host_ : host_ + u'%' + zone_;
  connection_ =
      InternetConnectW(internet_, server.c_str(), port_, nullptr, nullptr, INTERNET_SERVICE_HTTP, kRequestFlags, 0);
  if (!connection_) {
    Trace(u"Failed to get a HINTERNET session handle");
    Close(internet_);
    return HttpNoHandle;
  }
  request_ = HttpOpenRequestW(connection_, nullptr, path_.c_str(), nullptr, nullptr, nullptr, kRequestFlags, 0);
  if (!request_) {
    Trace(u"Failed to get a HINTERNET session token handle");
    Close(connection_);
    Close(internet_);
    return HttpNoHandle;
  }
  return HttpDone;
}

bool CHTTPBackchannel::SameStampAsHeld(const FILETIME& modified) const {
  return stamp_.dwLowDateTime != 0 && stamp_.dwHighDateTime != 0 && stamp_.dwLowDateTime == modified.dwLowDateTime &&
         stamp_.dwHighDateTime == modified.dwHighDateTime;
}

int CHTTPBackchannel::GetXMLFile(int header) {
  Trace(header ? u"GetXMLFile from GetLVHeader - Entering" : u"GetXMLFile from GetLVConfiguration - Entering");
  if (!HttpSendRequestW(request_, kRequestHeaders, static_cast<DWORD>(std::size(kRequestHeaders) - 1), nullptr, 0)) {
    Trace(u"GetXMLFile - HttpSendRequest FAILED");
    return HttpSendFailed;
  }
  DWORD status = HTTP_STATUS_OK;
  DWORD statusBytes = sizeof status;
  // An answer whose status cannot be read counts as a good one.
  if (!HttpQueryInfoW(request_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusBytes, nullptr)) {
    status = HTTP_STATUS_OK;
  }
  if (status != HTTP_STATUS_OK) {
    Trace(u"GetXMLFile - HttpQueryInfo FAILED with HTTP_STATUS_KO");
    return HttpStatusNotOk;
  }
  SYSTEMTIME modified{};
  DWORD modifiedBytes = sizeof modified;
  FILETIME modifiedStamp{};
  if (HttpQueryInfoW(request_, HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &modified, &modifiedBytes,
                     nullptr) &&
      SystemTimeToFileTime(&modified, &modifiedStamp)) {
    Trace(u"'Last-Modified' entry found in HTTP header file");
    if (SameStampAsHeld(modifiedStamp)) {
      Trace(u"GetXMLFile - HttpQueryInfo - XML_NO_CHANGE");
      return HttpNotChanged;
    }
    stamp_ = modifiedStamp;
  } else {
    Trace(u"Unreachable Last-Modified entry in HTTP header file");
  }
  // A transfer that broke off is no document: its part is dropped.
  if (!ReadBody(header != 0)) {
    text_.clear();
    return HttpSendFailed;
  }
  if (header) {
    const TicketSpan ticket = FindTicket(text_);
    if (ticket.found()) {
      EnterCriticalSection(sharedLock_);
      try {
        text_ = text_.substr(ticket.begin, ticket.end - ticket.begin);
      } catch (const std::bad_alloc&) {
        // The whole text stays.
      }
      LeaveCriticalSection(sharedLock_);
    }
  }
  Trace(u"GetXMLFile - Done InternetReadFile");
  return HttpDone;
}

bool CHTTPBackchannel::ReadBody(bool header) {
  const DWORD blockBytes = header ? kHeaderBlockBytes : kConfigurationBlockBytes;
  char block[kConfigurationBlockBytes + 1] = {};
  for (;;) {
    Trace(u"Accessing Critical section for Block reading");
    EnterCriticalSection(sharedLock_);
    Trace(u"Critical section access GRANTED");
    DWORD read = 0;
    const BOOL readOk = InternetReadFile(request_, block, blockBytes, &read);
    if (!readOk || read == 0) {
      Trace(u"Releasing Critical section on break");
      LeaveCriticalSection(sharedLock_);
      return readOk != FALSE;
    }
    const std::size_t searchFrom = text_.size() - std::min(text_.size(), kTicketEnd.size() - 1);
    if (read > kTextCap - text_.size()) {
      Trace(u"Releasing Critical section on break");
      LeaveCriticalSection(sharedLock_);
      return false;
    }
    try {
      text_.append(block, read);
    } catch (const std::bad_alloc&) {
      // A text with a block missing must not pass for the whole answer.
      Trace(u"Releasing Critical section on break");
      LeaveCriticalSection(sharedLock_);
      return false;
    }
    // Only a closing tag in the new bytes can complete the ticket; the whole text is searched only then.
    const bool ticketComplete =
        header && text_.find(kTicketEnd, searchFrom) != std::string::npos && FindTicket(text_).found();
    Trace(u"Releasing Critical section");
    LeaveCriticalSection(sharedLock_);
    if (ticketComplete) return true;
  }
}
