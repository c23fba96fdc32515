// The download worker of a query: runs one CHTTPBackchannel and hands its text and stamp to the result record.
// A download that the query's interruption stopped (the cancellation scope ends its transfer) writes nothing.

#include <new>

#include "download/http_backchannel.h"
#include "driver/query_context.h"
#include "driver/query_texts.h"
#include "driver/query_trace.h"
#include "records/result_lists.h"

namespace {

constexpr std::u16string_view kThreadTrace = u"    |--> _Th_2.1-BackchannelHTTPThread::";

bool Stopped(const QueryContext& query) { return query.attemptStopped || query.scope.ended(); }

// Replaces the record's text by the download's; an empty text leaves the record's text as it was. False when
// the copy could not be made: the record keeps its text and length.
bool HandOver(const std::string& text, AddressWord& textWord, std::int32_t& length) {
  if (text.empty()) {
    length = 0;
    return true;
  }
  if (!ReplaceText(textWord, text.data(), text.size())) return false;
  length = static_cast<std::int32_t>(text.size());
  return true;
}

// Tells the watchdog, under the query's lock, that the download holds its object.
class LiveDownload {
 public:
  explicit LiveDownload(QueryContext& query) : query_(query) { Mark(true); }
  ~LiveDownload() { Mark(false); }
  LiveDownload(const LiveDownload&) = delete;
  LiveDownload& operator=(const LiveDownload&) = delete;

 private:
  void Mark(bool live) {
    EnterCriticalSection(query_.section);
    query_.downloadLive = live;
    LeaveCriticalSection(query_.section);
  }
  QueryContext& query_;
};

}  // namespace

DWORD WINAPI BackchannelHTTPThread(LPVOID context) {
  auto* query = static_cast<QueryContext*>(context);
  if (!query) return StatusFailure;
  TraceStep(kThreadTrace, u"Mapping in-pData");
  QueryOut& out = *query->out;
  const LiveDownload live(*query);
  CHTTPBackchannel download(FieldText(query->host), FieldText(query->in->ipv6Zone), query->section);
  int result = download.OpenConnection();
  if (result != HttpDone) return Stopped(*query) ? StatusFailure : result;
  TraceStep(kThreadTrace, u"OpenConnection successful - Getting LV configuration file");
  download.SetStamp({out.textStampLow, out.textStampHigh});
  const bool whole = (query->in->queryFlags & QueryX86WholeDownload) != 0;
  result = download.GetXMLFile(whole ? 0 : 1);
  TraceStep(kThreadTrace, u"Closing connection - critical section protected");
  EnterCriticalSection(query->section);
  // Decided under the lock the watchdog takes to stop the download.
  if (Stopped(*query)) {
    result = StatusFailure;
  } else if (result == HttpDone) {
    const bool handedOver = whole ? HandOver(download.Text(), out.configurationText, out.configurationLength)
                                  : HandOver(download.Text(), out.headerText, out.headerLength);
    // The stamp goes with the text: a stamp without its text would make every later download "not changed".
    // A text the record could not take is a failed download, as one too large to keep is.
    if (handedOver) {
      out.textStampLow = download.Stamp().dwLowDateTime;
      out.textStampHigh = download.Stamp().dwHighDateTime;
    } else {
      result = HttpSendFailed;
    }
  }
  download.CloseInternetHandles();
  LeaveCriticalSection(query->section);
  TraceStep(kThreadTrace, u"Done Closing connection - critical section released");
  return static_cast<DWORD>(result);
}
