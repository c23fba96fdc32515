// The connection thread of a query: opens the connection over the path the caller's record chooses (the web
// service first when neither path has worked yet, with RPC as the failsafe), runs the flagged questions and
// closes. The connection slot holds the live attempt for the watchdog.

#include <algorithm>
#include <new>

#include "base/sync.h"
#include "driver/backchannel_interface.h"
#include "driver/flagged_operations.h"
#include "driver/query_context.h"
#include "driver/query_texts.h"
#include "driver/query_threads.h"
#include "driver/query_trace.h"

namespace {

// Opens the attempt; an attempt that the query's interruption stopped before it opened ends with 6.
int Open(BackchannelInterface& connection, const QueryContext& query, int expectedType) {
  // Set before opening, because OpenConnection compares the detected type with it.
  connection.SetExpectedType(expectedType);
  const int result = connection.OpenConnection();
  // attemptStopped counts even after a success, while an ended deadline counts only for a failed
  // open, so a connection that opened as the deadline passed is kept.
  const bool stopped = query.attemptStopped || (result != StatusSuccess && query.scope.ended());
  return stopped ? StatusFailure : result;
}

// Unlike Open, the deadline alone counts here; it decides whether a failsafe attempt is still
// started.
bool Stopped(const QueryContext& query) { return query.attemptStopped || query.scope.ended(); }

// Destroys the attempt in the slot and, when given, puts the next one there.
void ReplaceAttempt(QueryContext& query, BackchannelInterface* next) {
  // Both callers hold query->section around this, so a thread reading the slot under the section
  // never sees a deleted attempt.
  delete *query.slot;
  *query.slot = next;
}

}  // namespace

DWORD WINAPI BackchannelConnectionThread(LPVOID context) {
  auto* query = static_cast<QueryContext*>(context);
  if (!query) return StatusFailure;
  QueryIn& in = *query->in;
  // Stays true only while no path has worked, neither recorded nor in this call.
  bool firstTime = in.webServicePathWorked == 0 && in.rpcPathWorked == 0;
  TraceStep(kConnectionTrace, u"Mapping in-pData");
  std::u16string host = FieldText(query->host);
  // A zone is appended as host%zone, so fe80::1 with zone 3 becomes fe80::1%3.
  if (in.ipv6Zone[0] != u'\0') {
    host += u'%';
    host += FieldText(in.ipv6Zone);
  }
  const std::u16string folder = WithClosingBackslash(FieldText(in.moduleFolder));
  const std::u16string rpcLibrary = folder + FieldText(in.rpcLibraryName);

  TraceStep(u" -----> 2.2-BackchannelConnectionThread::", u"instantiation of the BackchannelInterface object on heap");
  BackchannelInterface* connection = nullptr;
  // A recorded web-service path, or no record at all, picks the web service; otherwise RPC.
  if (in.webServicePathWorked == 1 || firstTime) {
    TraceStep(kConnectionTrace, u"instantiation of an ULVO-typed BackchannelInterface object on heap");
    connection = new (std::nothrow) BackchannelInterface(host, BackchannelTypeWebService, folder);
  } else {
    TraceStep(kConnectionTrace, u"instantiation of an KMI-typed BackchannelInterface object on heap");
    connection = new (std::nothrow) BackchannelInterface(host, BackchannelTypeRpc, rpcLibrary);
  }
  if (!connection) {
    TraceStep(kConnectionTrace, u"instantiation of the BackchannelInterface object on heap FAILED - Getting out");
    return StatusFailure;
  }
  TraceStep(kConnectionTrace, u"Attempt access to ConnectionCS - initialization of connection container");
  EnterCriticalSection(query->section);
  TraceStep(kConnectionTrace, u"ConnectionCS access granted");
  *query->slot = connection;
  TraceStep(kConnectionTrace, u"Releasing ConnectionCS");
  LeaveCriticalSection(query->section);

  int result = Open(*connection, *query, in.expectedPrinterType);
  // A first-time success can only come from the web service, so that path is recorded and
  // firstTime ends, which also skips the failsafe.
  if (result == StatusSuccess && firstTime) {
    in.webServicePathWorked = 1;
    firstTime = false;
  }
  // CallsForFailsafe decides which failures retry over RPC, and a stopped query starts no second
  // attempt.
  if (firstTime && CallsForFailsafe(result) && !Stopped(*query)) {
    TraceStep(kConnectionTrace, u"ATTEMPTING TAKING OWNERSHIP on ConnectionCS...");
    EnterCriticalSection(query->section);
    TraceStep(kConnectionTrace, u"ConnectionCS OWNERSHIP GRANTED...");
    TraceStep(kConnectionTrace, u"instantiation of an KMI-typed BackchannelInterface object on heap (FAILSAFE PATH)");
    // The old attempt is deleted and the new one placed in one hold of the section; after a failed
    // allocation the slot is already null when the thread returns.
    connection = new (std::nothrow) BackchannelInterface(host, BackchannelTypeRpc, rpcLibrary);
    ReplaceAttempt(*query, connection);
    LeaveCriticalSection(query->section);
    TraceStep(kConnectionTrace, u"ConnectionCS OWNERSHIP RELEASED...");
    if (!connection) return StatusFailure;
    result = Open(*connection, *query, in.expectedPrinterType);
  }

  if (result != StatusSuccess) {
    TraceStep(kConnectionTrace, u"Opening connection FAILED * retrieving exit code...");
  } else {
    // firstTime still true here means the web service failed and the failsafe RPC attempt opened.
    if (firstTime) in.rpcPathWorked = 1;
    TraceStep(kConnectionTrace, u"Opening connection successful...");
    result = RunFlaggedOperations(*connection, *query, result);
    // The host, without its zone, reaches the caller's output record only after a successful open.
    std::copy(std::begin(query->host), std::end(query->host), query->out->hostUsed);
    connection->CloseConnection();
  }

  TraceStep(kConnectionTrace, u"Attempt access to ConnectionCS - Destruction of the conneciton object ON GOING");
  EnterCriticalSection(query->section);
  TraceStep(kConnectionTrace, u"ConnectionCS access granted");
  // Every ending after publication clears the slot here, except the failed failsafe allocation,
  // which already left it empty.
  ReplaceAttempt(*query, nullptr);
  TraceStep(kConnectionTrace, u"Releasing ConnectionCS");
  LeaveCriticalSection(query->section);
  TraceStep(kConnectionTrace, u"TERMINATION and CLEANING");
  // The status leaves as the thread's exit code.
  return static_cast<DWORD>(result);
}
