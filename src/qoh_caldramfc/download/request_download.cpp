// CSendHTTPRequest: opening the request, the send on its worker thread and the reading of the answer.

#include <algorithm>
#include <new>
#include <string>

#include "base/handles.h"
#include "base/memory.h"
#include "base/strings.h"
#include "base/sync.h"
#include "base/threads.h"
#include "base/trace.h"
#include "download/download_timeout.h"
#include "download/send_http_request.h"
#include "frame/error_dialogs.h"
#include "net/cancellation_scope.h"
#include "parser/doctype_cut.h"

namespace {

constexpr char16_t kUserAgent[] = u"Fyk";
constexpr char16_t kRequestHeaders[] = u"Accept: text/*\r\nUser-Agent: Fyk Driver\r\n";
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                INTERNET_FLAG_HYPERLINK | INTERNET_FLAG_PRAGMA_NOCACHE;
constexpr DWORD_PTR kRequestContext = 1;
constexpr DWORD kReadSize = 8191;
// A field definition is a few kilobytes; a body far beyond that is not one and is not read on.
constexpr std::size_t kBodyCap = std::size_t{16} << 20;
// Closing the request ends the worker's send at once; this only keeps the wait for it bounded.
constexpr DWORD kWorkerEndWaitMs = 10000;
constexpr int kBodyNotUtf8Error = 1013;
constexpr std::size_t kHeaderUnits = 300;

// What the worker thread is handed: it sends the request and touches nothing else. The block is the
// requesting thread's to free once the worker has ended.
struct SendRequestParams {
  HINTERNET request;
  WCHAR headers[kHeaderUnits];
  std::int32_t headersLength;
};

DWORD WINAPI SendRequestThread(LPVOID parameter) {
  auto* params = static_cast<SendRequestParams*>(parameter);
  HttpSendRequestW(params->request, params->headers, static_cast<DWORD>(params->headersLength), nullptr, 0);
  return 0;
}

void TraceStatusQueryFailure(DWORD error) {
  const std::string number = std::to_string(error);
  std::u16string line = u"HttpQueryInfo error ";
  line.append(number.begin(), number.end());
  OutputDebugStringW(line.c_str());
}

// The body as UTF-16 up to its first terminator; false when it is empty or not valid UTF-8.
bool DecodeBody(const std::string& body, std::u16string& text) {
  if (body.empty()) return false;
  const int size = static_cast<int>(body.size());
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(), size, nullptr, 0);
  if (units <= 0) return false;
  std::u16string converted(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(), size, converted.data(), units) != units) {
    return false;
  }
  text.assign(converted.c_str());
  return true;
}

}  // namespace

int CSendHTTPRequest::OpenRequest() {
  internetHandle = InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  if (internetHandle) {
    connectionHandle = InternetConnectW(internetHandle, host, port, nullptr, nullptr,
                                        INTERNET_SERVICE_HTTP, kRequestFlags, 0);
  }
  if (connectionHandle) {
    requestHandle = HttpOpenRequestW(connectionHandle, u"GET", path.c_str(), nullptr, nullptr, nullptr,
                                     kRequestFlags, kRequestContext);
  }
  if (requestHandle) return 1;
  ShowLastErrorDialog(printer, language, nullptr);
  return 0;
}

void CSendHTTPRequest::CloseHandles() {
  for (HINTERNET* handle : {&requestHandle, &connectionHandle, &internetHandle}) {
    if (*handle) InternetCloseHandle(*handle);
    *handle = nullptr;
  }
}

int CSendHTTPRequest::Download() {
  if (!OpenRequest()) {
    CloseHandles();
    return kNotOpened;
  }
  const int result = SendAndRead(kRequestHeaders);
  CloseHandles();
  return result;
}

int CSendHTTPRequest::SendAndRead(const std::u16string& headers) {
  const DWORD timeoutMs = AccountingDownloadTimeoutMs();
  // Every network wait of this thread and of the worker ends at the one deadline.
  const winplat::CancellationScope deadline(timeoutMs);

  auto* params = static_cast<SendRequestParams*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(SendRequestParams)));
  if (!params) return kFailed;
  params->request = requestHandle;
  const std::size_t length = std::min(headers.size(), kHeaderUnits - 1);
  std::copy_n(headers.data(), length, params->headers);
  params->headersLength = static_cast<std::int32_t>(length);
  const HANDLE worker = CreateThread(nullptr, 0, SendRequestThread, params, 0, nullptr);
  if (!worker) {
    HeapFree(GetProcessHeap(), 0, params);
    return kFailed;
  }
  if (WaitForSingleObject(worker, timeoutMs) != WAIT_OBJECT_0) {
    InternetCloseHandle(requestHandle);
    requestHandle = nullptr;
    const bool ended = WaitForSingleObject(worker, kWorkerEndWaitMs) == WAIT_OBJECT_0;
    CloseHandle(worker);
    // A worker that did not end still holds the block; it is left to it rather than freed under it.
    if (ended) HeapFree(GetProcessHeap(), 0, params);
    return kFailed;
  }
  CloseHandle(worker);
  HeapFree(GetProcessHeap(), 0, params);

  DWORD status = 0;
  DWORD statusSize = sizeof status;
  if (!HttpQueryInfoW(requestHandle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize,
                      nullptr)) {
    TraceStatusQueryFailure(GetLastError());
    return kFailed;
  }
  if (status != HTTP_STATUS_OK) return kFailed;

  definitionText.clear();
  std::string body;
  if (ReadBody(body) != 0) return kFailed;
  std::u16string text;
  if (!DecodeBody(body, text)) {
    if (reportErrors) ShowErrorDialog(printer, language, kBodyNotUtf8Error, nullptr);
    return kFailed;
  }
  rawText = text;
  definitionText = CutDoctype(text);
  return !checkDefinitionStructure || CheckDefinitionStructure() ? kDownloaded : kNotADefinition;
}

int CSendHTTPRequest::ReadBody(std::string& body) {
  try {
    std::string piece(kReadSize, '\0');
    for (;;) {
      DWORD got = 0;
      // A read that fails (the deadline included) loses the rest of the body: nothing half read is used.
      if (!InternetReadFile(requestHandle, piece.data(), kReadSize, &got)) return 1;
      if (got == 0) return 0;
      if (got > kBodyCap - body.size()) return 1;
      body.append(piece, 0, got);
    }
  } catch (const std::bad_alloc&) {
    return 1;
  }
}
